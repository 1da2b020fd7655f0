#include "vexora-core/modpack/archive_directory_bound.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace vexora {

namespace {

constexpr std::uint64_t kEndRecord = 22;       // the end record without its comment
constexpr std::uint64_t kZip64Locator = 20;    // before the end record
constexpr std::uint64_t kZip64EndRecord = 56;  // without its extensible data
constexpr std::uint64_t kHeader = 46;          // a directory header without its texts
constexpr std::uint64_t kLongestComment = 0xFFFF;

std::uint64_t le(const char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(p[i]);
    return value;
}

bool signature(const char* p, char third, char fourth) {
    return p[0] == 'P' && p[1] == 'K' && p[2] == third && p[3] == fourth;
}

std::string too_many(const DirectoryBound& bound) {
    return fmt::format("the archive holds more than {} entries (the most this launcher reads)",
                       bound.entries);
}

std::string too_large(const DirectoryBound& bound) {
    return fmt::format(
        "the archive's directory holds more than {} bytes (the most this launcher reads)",
        bound.bytes);
}

// Where the directory starts and how many entries it declares, taken from the end records as
// the zip reader takes them: the directory lies just before the (zip64) end record.
struct Declared {
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // where the end record the reader stops at lies
    std::uint64_t entries = 0;
};

std::optional<Declared> declared(std::uint64_t size, const ReadAt& read) {
    if (size < kEndRecord) return std::nullopt;
    const std::uint64_t tail = std::min(size, kEndRecord + kLongestComment);
    std::vector<char> bytes(tail);
    if (!read(size - tail, bytes)) return std::nullopt;
    for (std::uint64_t at = tail - kEndRecord + 1; at-- > 0;) {
        const char* p = bytes.data() + at;
        if (!signature(p, '\5', '\6')) continue;
        const std::uint64_t record = size - tail + at;
        Declared found{0, record, le(p + 10, 2)};
        std::uint64_t length = le(p + 12, 4);
        // A zip64 end record stands in for fields at their largest value.
        if (record >= kZip64Locator + kZip64EndRecord) {
            char locator[kZip64Locator];
            char end64[kZip64EndRecord];
            if (read(record - kZip64Locator, locator) && signature(locator, '\6', '\7')) {
                const std::uint64_t at64 = le(locator + 8, 8);
                if (at64 + kZip64EndRecord <= record && read(at64, end64) &&
                    signature(end64, '\6', '\6')) {
                    found.end = at64;
                    found.entries = le(end64 + 32, 8);
                    length = le(end64 + 40, 8);
                }
            }
        }
        if (length > found.end) return std::nullopt;
        found.start = found.end - length;
        return found;
    }
    return std::nullopt;
}

// Reads forward in pieces, so that a walk over many small headers is few reads.
class Window {
public:
    Window(std::uint64_t size, const ReadAt& read) : size_(size), read_(read) {}

    // The `n` bytes at `at`, or nothing past the end.
    const char* at(std::uint64_t at, std::size_t n) {
        if (at + n > size_) return nullptr;
        if (at < from_ || at + n > from_ + buffer_.size()) {
            buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size_ - at)));
            if (buffer_.size() < n || !read_(at, buffer_)) return nullptr;
            from_ = at;
        }
        return buffer_.data() + (at - from_);
    }

private:
    static constexpr std::uint64_t kPiece = 64 * 1024;
    std::uint64_t size_;
    const ReadAt& read_;
    std::uint64_t from_ = 0;
    std::vector<char> buffer_;
};

}  // namespace

std::optional<std::string> directory_past_bound(std::uint64_t size, const ReadAt& read,
                                                const DirectoryBound& bound) {
    const auto found = declared(size, read);
    if (!found) return std::nullopt;
    if (found->entries > bound.entries) return too_many(bound);
    // The count the end record gives may be cut to 16 bits or lie: the reader goes on while
    // headers follow, and so does this walk.
    Window window(size, read);
    std::uint64_t entries = 0;
    for (std::uint64_t at = found->start;;) {
        const char* p = window.at(at, kHeader);
        if (p == nullptr || !signature(p, '\1', '\2')) return std::nullopt;
        if (++entries > bound.entries) return too_many(bound);
        at += kHeader + le(p + 28, 2) + le(p + 30, 2) + le(p + 32, 2);
        if (at - found->start > bound.bytes) return too_large(bound);
    }
}

std::string names_past_bound(const DirectoryBound& bound) { return too_large(bound); }

}  // namespace vexora
