// Byte streams: the reader's view of a file, a memory block or a resource.
// Reads report how many bytes arrived; seeks are relative or absolute.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TResource;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many arrived (0 at the end).
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Writes count bytes; returns how many were written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Moves the position and returns the new one. Raises EStreamError when the
    // target lies before the start.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual std::int64_t Size();

    // Reads exactly count bytes or raises EReadError ("Stream read error").
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies count bytes from source (all of it from its start when count is 0).
    std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// A growable block of memory owned by the stream.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

    void Clear();
    void LoadFromFile(std::string_view path);
    const std::uint8_t* Memory() const { return bytes_.data(); }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

// A read-only view of bytes the caller keeps alive (a resource, a buffer).
class TReadOnlyMemoryStream : public TStream {
public:
    TReadOnlyMemoryStream(const void* data, std::int64_t size)
        : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return size_; }
    const std::uint8_t* Memory() const { return data_; }

private:
    const std::uint8_t* data_;
    std::int64_t size_;
    std::int64_t position_ = 0;
};

enum class TFileMode { fmOpenRead, fmCreate };

// A file on disk. The path may separate folders with backslashes. A file that
// cannot be opened raises EFOpenError ("Cannot open file %s" with the path as given).
// A file opened for reading is read through a buffer of the stream's own, which
// knows the position it holds: readers that ask the position, peek a byte and
// step back (as the GIF reader does at every block) make no call to the system
// for it.
class TFileStream : public TStream {
public:
    TFileStream(std::string_view path, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;

private:
    std::int64_t ReadAt(std::uint8_t* buffer, std::int64_t count, std::int64_t offset);

    std::FILE* file_ = nullptr;
    bool reading_ = false;
    // Reading: the position, and the bytes of the file from bufferStart_ on.
    std::int64_t position_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;  // not cleared: a small file touches little of it
    std::int64_t bufferStart_ = 0;
    std::int64_t bufferFill_ = 0;
};

// A named resource of the executable, read-only (type given as a name such as "WAVE").
// A missing resource raises EResNotFound ("Resource %s not found").
class TResourceStream : public TReadOnlyMemoryStream {
public:
    TResourceStream(std::string_view name, std::string_view type);

private:
    explicit TResourceStream(const TResource& resource);
};

}  // namespace platform
