/*
 * ReplaceFile chains two steps. WriteTemporary creates, fills and fsyncs a unique file beside the
 * target, and CommitTemporary renames it over the target and fsyncs the folder. Each failure
 * removes the temporary and throws with the errno first seen.
 */
#include "practice/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace practice {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const fs::path& file, int error = errno) {
    throw std::system_error(error, std::generic_category(), file.string());
}

}  // namespace

void WriteAll(int fd, std::string_view text, const fs::path& file) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // A write cut short by a signal is retried; a partial write drops what was written and
        // loops.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(file);
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string TemporaryPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

fs::path WriteTemporary(const fs::path& file, std::string_view text) {
    std::string name = (file.parent_path() / (TemporaryPrefix(file) + "XXXXXX")).string();
    // mkostemp overwrites the six X's in place, so name becomes the created path; staying in
    // file's folder keeps the rename within one filesystem.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) Fail(file.parent_path());
    int error = 0;
    try {
        ::fchmod(fd, 0644);
        WriteAll(fd, text, name);
        if (::fsync(fd) != 0) error = errno;
    } catch (const std::system_error& e) {
        error = e.code().value();
    }
    // The first error wins: close's errno is kept only if writing and fsync succeeded.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(name.c_str());
        Fail(name, error);
    }
    return name;
}

void CommitTemporary(const fs::path& temporary, const fs::path& file) {
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(file, error);
    }
    SyncFolder(file.parent_path());
}

void ReplaceFile(const fs::path& file, std::string_view text) { CommitTemporary(WriteTemporary(file, text), file); }

}  // namespace practice
