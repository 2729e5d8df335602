/*
 * Keeps the box file on disk, replacing it atomically. Load reads the file through ReadProgress.
 * When the file is damaged, Load moves it aside and at once saves whatever could be kept. Save
 * writes a fresh temporary with WriteTemporary and renames it over the file in Commit. inMemory_
 * is the shared switch. It is set when there is no folder, when a damaged file cannot be moved, or
 * when a save fails. From then on Save does nothing, and the boxes last only while the process
 * runs.
 */
#include "practice/ProgressStore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "practice/ProgressFormat.h"

namespace practice {

namespace fs = std::filesystem;

namespace {

// This reads errno, so it must come straight after the failing call, before anything else can
// change errno.
[[noreturn]] void ThrowErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

void WriteAll(int fd, const std::string& text, const std::string& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried, and a short write just advances done and
        // loops.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(path);
        done += static_cast<std::size_t>(n);
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time to the second, as digits only, so names set aside sort by time.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

TProgressStore::TProgressStore(fs::path folder, std::function<void(const std::string&)> notice)
    : folder_(std::move(folder)), notice_(std::move(notice)), inMemory_(folder_.empty()) {
    if (!notice_) notice_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    if (inMemory_) Notice("lirvane: no data folder (neither XDG_DATA_HOME nor HOME is set); progress is kept only while the program runs");
}

fs::path TProgressStore::DefaultFolder() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and HOME is
    // tried instead.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "lirvane";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "lirvane";
    return {};
}

void TProgressStore::Notice(const std::string& line) { notice_(line); }

TLetterBoxes TProgressStore::Load() {
    // With no folder there is nothing to read: a first start with default boxes.
    if (folder_.empty()) return {};
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, is a first start.
    if (!fs::exists(File(), ec)) return {};
    std::ifstream in(File(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that exists but cannot be read is set aside, so the next save cannot overwrite it.
    if (!in) {
        SetAside("cannot be read", "starting afresh");
        return {};
    }
    const TProgressReading reading = ReadProgress(text.str());
    if (!reading.Damaged) return reading.Boxes;
    // The letters on good lines keep their boxes, saved at once in a whole
    // file: the damaged one goes aside and the next start reads them.
    const int read = reading.LettersRead;
    // Saves only when the move worked and at least one letter was read. If the move failed,
    // inMemory_ is already set and Save would do nothing anyway.
    if (SetAside("is damaged", read == 0 ? "starting afresh"
                                         : std::to_string(read) + " of " + std::to_string(alphabet::LetterCount) +
                                               " letters read from it keep their boxes, the rest start afresh") &&
        read > 0)
        Save(reading.Boxes);
    // The kept boxes are returned even when they could not be saved.
    return reading.Boxes;
}

bool TProgressStore::SetAside(const std::string& why, const std::string& then) {
    const std::string base = File().string() + ".damaged-" + TimeStamp();
    fs::path aside = base;
    std::error_code ec;
    // Two damaged files in the same second get "-2", "-3" suffixes instead of replacing the first
    // one set aside.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(File().c_str(), aside.c_str()) == 0) {
        Notice("lirvane: the progress file " + File().string() + " " + why + "; kept as " + aside.string() + "; " +
               then);
        return true;
    }
    // Saving would then replace the only copy: keep away from it.
    inMemory_ = true;
    Notice("lirvane: the progress file " + File().string() + " " + why + " and cannot be moved aside (" +
           std::strerror(errno) + "); progress is kept only while the program runs");
    return false;
}

fs::path TProgressStore::WriteTemporary(const TLetterBoxes& boxes) {
    std::error_code ec;
    // create_directories also succeeds when the folder already exists.
    fs::create_directories(folder_, ec);
    if (ec) throw std::system_error(ec, folder_.string());
    std::string name = (folder_ / "progress.txt.tmp-XXXXXX").string();
    // mkstemp fills in the XXXXXX in name's own buffer, so name then holds the real path. A unique
    // name for each save keeps two programs off the same temporary.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) ThrowErrno(folder_.string());
    try {
        // mkstemp makes it private to the user; a saved file reads like any other of theirs.
        ::fchmod(fd, 0644);
        WriteAll(fd, FormatProgress(boxes), name);
        // The data is flushed before any rename, so the name never points at contents not yet on
        // the disk.
        if (::fsync(fd) != 0) ThrowErrno(name);
    } catch (...) {
        ::close(fd);
        ::unlink(name.c_str());
        throw;
    }
    // close can report a delayed write error, so its result is checked like the write's.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        throw std::system_error(error, std::generic_category(), name);
    }
    return name;
}

void TProgressStore::Commit(const fs::path& temporary) {
    // The temporary is in the same folder, so the rename replaces the old file atomically.
    if (::rename(temporary.c_str(), File().c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), File().string());
    }
    // The rename itself lasts once the folder's entry is on the disk.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void TProgressStore::Save(const TLetterBoxes& boxes) {
    // Once in memory, saving is never tried again, so the failure notice appears only once.
    if (inMemory_) return;
    try {
        Commit(WriteTemporary(boxes));
    } catch (const std::system_error& e) {
        inMemory_ = true;
        Notice(std::string("lirvane: cannot save progress (") + e.what() +
               "); it is kept only while the program runs");
    }
}

}  // namespace practice
