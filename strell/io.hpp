// Byte sources and sinks under the reader and the writer: files, or memory for tests and tools.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace strell {

/// Where the reader takes raw bytes from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    /// Fills buf with up to cap bytes; 0 means the end of the data or a failure (see failed).
    virtual std::size_t read(unsigned char* buf, std::size_t cap) = 0;
    /// True when the last read stopped because of an error, not because the data ended.
    virtual bool failed() const = 0;
};

/// Where the writer puts bytes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    /// Writes all n bytes; false when they could not all be written.
    virtual bool write(const unsigned char* data, std::size_t n) = 0;
};

/// Reads an open stdio file in binary mode; the caller keeps ownership.
class FileSource final : public ByteSource {
public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    std::size_t read(unsigned char* buf, std::size_t cap) override;
    bool failed() const override { return std::ferror(file_) != 0; }

private:
    std::FILE* file_;
};

/// Writes to an open stdio file in binary mode; the caller keeps ownership.
class FileSink final : public ByteSink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    bool write(const unsigned char* data, std::size_t n) override;

private:
    std::FILE* file_;
};

/// Reads a block of memory.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const unsigned char> data) : data_(data) {}
    explicit MemorySource(const std::string& text)
        : data_(reinterpret_cast<const unsigned char*>(text.data()), text.size()) {}
    std::size_t read(unsigned char* buf, std::size_t cap) override;
    bool failed() const override { return false; }

private:
    std::span<const unsigned char> data_;
    std::size_t pos_ = 0;
};

/// Appends everything written to a string.
class StringSink final : public ByteSink {
public:
    explicit StringSink(std::string& text) : text_(text) {}
    bool write(const unsigned char* data, std::size_t n) override {
        text_.append(reinterpret_cast<const char*>(data), n);
        return true;
    }

private:
    std::string& text_;
};

/// Writes a piece of text to a sink; false when it could not.
bool write_text(ByteSink& sink, std::string_view text);

}  // namespace strell
