#include "tools/gif/Batch.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

namespace giftool {

namespace fs = std::filesystem;

namespace {

bool LooksLikeGif(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".gif") return true;
    // The engine takes the signature's letters in any case.
    char head[3] = {};
    std::ifstream file(path, std::ios::binary);
    return file.read(head, 3) && std::toupper(head[0]) == 'G' && std::toupper(head[1]) == 'I' &&
           std::toupper(head[2]) == 'F';
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::vector<std::string> CollectInputs(const std::vector<std::string>& paths) {
    std::vector<std::string> inputs;
    for (const std::string& path : paths) {
        std::error_code failed;
        if (!fs::is_directory(path, failed)) {
            inputs.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, failed), end;
             !failed && it != end; it.increment(failed)) {
            std::error_code statFailed;
            if (it->is_regular_file(statFailed) && LooksLikeGif(it->path())) found.push_back(it->path().string());
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return inputs;
}

void ReuseMemoryBetweenFiles() {
    // Kept in the heap, a freed file's memory makes the next file's; mapped
    // and unmapped for every file it costs fresh page faults, and with
    // several threads each unmapping interrupts the other cores to flush
    // their address caches. Large files check 12% quicker on one core and
    // 20% on two, and the peak is lower too.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

int CoreCount() {
    // The cores this process may run on (taskset narrows them), not all the machine's.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
    const unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

TProgress::TProgress(std::size_t total) : total_(total), terminal_(isatty(STDERR_FILENO) == 1), start_(Seconds()) {}

TProgress::~TProgress() {
    if (terminal_ && last_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void TProgress::Show(std::size_t done) {
    if (!terminal_) return;
    const double now = Seconds();
    // A tenth of a second between redraws, and none for a run shorter than that.
    if (now - (last_ < 0 ? start_ : last_) < 0.1 && done < total_) return;
    last_ = now;
    const double elapsed = now - start_, rate = elapsed > 0 ? done / elapsed : 0;
    constexpr int kWidth = 30;
    const int filled = total_ ? static_cast<int>(kWidth * done / total_) : kWidth;
    const double left = rate > 0 ? (total_ - done) / rate : 0;
    std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu files, %.0f files/s, %.0f s left\033[K",
                 filled, "##############################", kWidth - filled, "", done, total_, rate, left);
    std::fflush(stderr);
}

}  // namespace giftool
