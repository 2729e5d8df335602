/*
 * Implements byte streams over an owned memory block, a borrowed read-only block, a stdio file and
 * an executable resource. TStream supplies the shared helpers: Size by seeking to the end and
 * back, exact-count ReadBuffer and WriteBuffer, and chunked CopyFrom. Each derived class supplies
 * Read, Write and Seek. The memory streams and a file opened for reading keep their own position
 * and resolve seeks through ResolveSeek. A reading file also serves bytes from a 64 KiB buffer
 * filled by pread. A resource stream is a read-only view of the bytes FindResource returns.
 */
#include "platform/core/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Resources.h"
#include "platform/core/SysUtils.h"

namespace platform {

namespace {

// soBeginning takes offset as it stands. With position 10 and size 100, offset -4 gives 6 from
// soCurrent and 96 from soEnd. A target past size is returned unclamped; only a negative target
// throws.
std::int64_t ResolveSeek(std::int64_t position, std::int64_t size, std::int64_t offset,
                         TSeekOrigin origin) {
    std::int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent) target = position + offset;
    if (origin == TSeekOrigin::soEnd) target = size + offset;
    if (target < 0) throw EStreamError("Stream seek error");
    return target;
}

}  // namespace

// Needs a working Seek. It saves the position, seeks to the end to learn the size, then restores
// the position.
std::int64_t TStream::Size() {
    const std::int64_t here = Position();
    const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(here, TSeekOrigin::soBeginning);
    return end;
}

// A zero count never calls Read. Any shorter result throws, so callers get exactly count bytes or
// an exception.
void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EStreamError("Stream write error");
}

// A zero count rewinds the source and copies all of it. With count 150000 the chunks are 65536,
// 65536 and 18928. A short read or write throws after earlier chunks were already written.
std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // The chunk is capped at 64 KiB but sized down for small copies, so copying 10 bytes allocates
    // only 10.
    std::vector<std::uint8_t> chunk(static_cast<size_t>(std::min<std::int64_t>(count, 1 << 16)));
    std::int64_t left = count;
    while (left > 0) {
        const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size()));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

// With size 10, position 8 and count 5, n is 2 and the position becomes 10.
std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    const std::int64_t size = Size();
    if (count <= 0 || position_ >= size) return 0;
    const std::int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

// Resizing to position + count zero-fills any gap left by seeking past the end before writing.
std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    const auto end = static_cast<size_t>(position_ + count);
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    position_ = ResolveSeek(position_, Size(), offset, origin);
    return position_;
}

void TMemoryStream::Clear() {
    bytes_.clear();
    position_ = 0;
}

// The file opens before Clear, so a file that cannot be opened throws and leaves the current bytes
// untouched.
void TMemoryStream::LoadFromFile(std::string_view path) {
    TFileStream file(path, TFileMode::fmOpenRead);
    Clear();
    bytes_.resize(static_cast<size_t>(file.Size()));
    file.ReadBuffer(bytes_.data(), static_cast<std::int64_t>(bytes_.size()));
}

std::int64_t TReadOnlyMemoryStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0 || position_ >= size_) return 0;
    const std::int64_t n = std::min(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

// Every write throws; the view never changes the caller's bytes.
std::int64_t TReadOnlyMemoryStream::Write(const void*, std::int64_t) {
    throw EStreamError("Stream write error");
}

std::int64_t TReadOnlyMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    position_ = ResolveSeek(position_, size_, offset, origin);
    return position_;
}

// fmCreate opens with "w+b", truncating or creating the file; fmOpenRead opens with "rb". Only
// fmOpenRead sets reading_, which selects the buffered path in Read, Seek and Size.
TFileStream::TFileStream(std::string_view path, TFileMode mode) : reading_(mode == TFileMode::fmOpenRead) {
    const std::string native = NativePath(path);
    file_ = std::fopen(native.c_str(), mode == TFileMode::fmCreate ? "w+b" : "rb");
    if (file_ == nullptr && mode == TFileMode::fmOpenRead)
        throw EFOpenError(Format("Cannot open file %s", {path}));
    if (file_ == nullptr) throw EFOpenError(Format("Cannot create file %s", {path}));
}

TFileStream::~TFileStream() {
    if (file_ != nullptr) std::fclose(file_);
}

namespace {
constexpr std::int64_t kFileBufferBytes = 64 * 1024;
}

// As many bytes as the file has at offset, up to count; fewer only at its end
// or on an error.
std::int64_t TFileStream::ReadAt(std::uint8_t* buffer, std::int64_t count, std::int64_t offset) {
    // pread takes an explicit offset and leaves the FILE's offset alone. It retries on EINTR and
    // loops over partial reads. It stops at end of file (0) or any other error.
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fileno(file_), buffer + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    // Write mode reads straight through stdio at the FILE's own offset.
    if (!reading_) return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const std::int64_t held = bufferStart_ + bufferFill_ - position_;
        // The buffer holds file bytes [bufferStart_, bufferStart_ + bufferFill_). With start 0,
        // fill 65536, position 65530 and count 10, 6 bytes come from here, then the buffer refills
        // at 65536 for the last 4.
        if (position_ >= bufferStart_ && held > 0) {
            const std::int64_t n = std::min(count - done, held);
            std::memcpy(out + done, buffer_.get() + (position_ - bufferStart_), static_cast<size_t>(n));
            done += n;
            position_ += n;
            continue;
        }
        // A read as large as the buffer goes straight to the caller.
        if (count - done >= kFileBufferBytes) {
            const std::int64_t n = ReadAt(out + done, count - done, position_);
            done += n;
            position_ += n;
            break;
        }
        // Allocated on first need, so a stream that only does large reads never allocates it.
        if (!buffer_) buffer_.reset(new std::uint8_t[kFileBufferBytes]);
        bufferStart_ = position_;
        bufferFill_ = ReadAt(buffer_.get(), kFileBufferBytes, position_);
        // An empty fill means end of file or an error: return what was gathered.
        if (bufferFill_ == 0) break;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    return static_cast<std::int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    // In read mode seeking is arithmetic only. The buffer is keyed by bufferStart_, so it stays
    // valid, and soCurrent with 0 makes no system call.
    if (reading_) {
        if (origin == TSeekOrigin::soCurrent && offset == 0) return position_;
        position_ = ResolveSeek(position_, origin == TSeekOrigin::soEnd ? Size() : 0, offset, origin);
        return position_;
    }
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    // Rejected here so that a negative absolute target raises the same message as the other
    // streams.
    if (origin == TSeekOrigin::soBeginning && offset < 0) throw EStreamError("Stream seek error");
    if (::fseeko(file_, offset, whence) != 0)
        throw EStreamError(std::string("Stream seek error: ") + std::strerror(errno));
    return ::ftello(file_);
}

std::int64_t TFileStream::Size() {
    if (!reading_) return TStream::Size();
    struct stat info {};
    // For a non-regular file lseek measures the size. This moves the descriptor's offset, which
    // buffered reads ignore because pread names its own offset.
    if (::fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) return info.st_size;
    const off_t end = ::lseek(fileno(file_), 0, SEEK_END);
    if (end < 0) throw EStreamError(std::string("Stream seek error: ") + std::strerror(errno));
    return end;
}

namespace {

const TResource& RequireResource(std::string_view name, std::string_view type) {
    const TResource* resource = FindResource(name, type);
    if (resource == nullptr) throw EResNotFound(Format("Resource %s not found", {name}));
    return *resource;
}

}  // namespace

// Delegating to RequireResource means a missing resource throws EResNotFound before the base view
// is built.
TResourceStream::TResourceStream(std::string_view name, std::string_view type)
    : TResourceStream(RequireResource(name, type)) {}

TResourceStream::TResourceStream(const TResource& resource)
    : TReadOnlyMemoryStream(resource.data, resource.size) {}

}  // namespace platform
