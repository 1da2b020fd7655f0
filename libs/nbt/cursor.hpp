#pragma once
// A byte cursor over raw NBT that walks the entries of compounds one at a time. Values that the
// caller does not want are skipped without being built. Every size is checked against the bytes
// that remain before anything is taken for it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "nbt/tree.hpp"

namespace nbt {

// The longest List the readers accept by default.
inline constexpr std::int64_t kMaxListLength = 10'000'000;
// The most memory a built tree may take by default: a small file can describe a tree many times
// its size (an empty Compound is one byte on disk), so the reader counts as it builds.
inline constexpr std::uint64_t kMaxTreeBytes = std::uint64_t{2} << 30;

struct ReadLimits {
    std::int64_t max_list_length = kMaxListLength;
    std::uint64_t max_tree_bytes = kMaxTreeBytes;
};
// The deepest nesting of Compound and List levels, the root compound being level 1.
inline constexpr int kMaxDepth = 512;

// Error texts begin "invalid nbt: " and name the byte offset, except the gzip refusal, whose text
// is fixed: "from_bytes expects raw NBT, but input appears to be gzipped".
using Error = std::string;

// The head of one entry of a compound: its kind and its (decoded) name.
struct EntryHead {
    Kind kind = Kind::End;
    std::string name;
};

// An entry head without a copy of the name: `name` views its stored (modified UTF-8) bytes,
// already checked to decode, and `name_size` is the length it decodes to. A name written in
// ASCII, as every name a reader looks for is, is the same in both.
struct RawEntryHead {
    Kind kind = Kind::End;
    std::string_view name;
    std::size_t name_size = 0;
};

// The head of a List payload, its limits checked: at most max_list_length elements, no negative
// count, no elements of End, and room for that many elements in the bytes that remain.
struct ListHead {
    Kind element = Kind::End;
    std::size_t count = 0;
};

// The fewest bytes one payload of `kind` takes (0 for End).
std::size_t min_payload_size(Kind kind);

class Cursor {
public:
    // The cursor keeps a view: `bytes` must outlive it.
    explicit Cursor(std::string_view bytes, ReadLimits limits = {})
        : bytes_(bytes), limits_(limits) {}

    // Reads the root header: refuses gzip input and a first tag that is not a Compound ("invalid
    // nbt: no root compound"); answers the root's name. The cursor is then inside the root.
    std::expected<std::string, Error> enter_root();

    // The next entry of the compound the cursor is in, or nothing at its End tag (the cursor is
    // then back in the enclosing compound). After a head, its payload must be consumed by exactly
    // one of the calls below before the next `next_entry`.
    std::expected<std::optional<EntryHead>, Error> next_entry();
    // `next_entry` with the same checks and failures; the view lasts as long as the bytes.
    std::expected<std::optional<RawEntryHead>, Error> next_raw_entry();

    // Payload readers for the entry just announced (or, for `read_value`/`skip`, any payload).
    // A Byte, Short, Int or Long, sign-extended; fails for other kinds without consuming.
    std::expected<std::int64_t, Error> read_integer(Kind kind);
    std::expected<std::string, Error> read_string();
    // `read_string` with the same checks and failures, answering only the decoded length.
    std::expected<std::size_t, Error> check_string();
    // Descends into a Compound payload; its entries then come from `next_entry`.
    std::expected<void, Error> enter_compound();
    // Builds the payload of `kind` as a tree value; the memory it takes counts against
    // max_tree_bytes, over all the values this cursor builds.
    std::expected<Value, Error> read_value(Kind kind);
    // Walks the payload of `kind` exactly as read_value would: the same checks, failures and
    // memory counted, as if the value were built, but nothing is built.
    std::expected<void, Error> check_value(Kind kind);
    // Skips the payload of `kind` without building it.
    std::expected<void, Error> skip(Kind kind);
    // Moves to `offset` at nesting `depth`, to walk again a stretch already checked.
    void seek(std::size_t offset, int depth) {
        pos_ = offset < bytes_.size() ? offset : bytes_.size();
        depth_ = depth;
    }

    // The next `count` bytes (fewer at the end), not taken.
    std::string_view peek(std::size_t count) const { return bytes_.substr(pos_, count); }
    // Takes `count` bytes the caller has recognised as a common fixed stretch, counting
    // `tree_bytes` as reading them would, when that memory and `levels` more levels of nesting
    // fit the limits; otherwise takes nothing and answers false, for the caller to walk them
    // step by step and fail where reading fails.
    bool take_checked(std::size_t count, std::uint64_t tree_bytes, int levels) {
        if (count > remaining() || tree_bytes > limits_.max_tree_bytes - tree_bytes_ ||
            depth_ + levels > kMaxDepth)
            return false;
        pos_ += count;
        tree_bytes_ += tree_bytes;
        return true;
    }
    const ReadLimits& limits() const { return limits_; }

    // The offset of the next byte to read.
    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    // The nesting level now (1 inside the root compound).
    int depth() const { return depth_; }

    // Low-level reads, for the tree reader.
    std::expected<std::uint8_t, Error> read_u8();
    std::expected<std::int16_t, Error> read_i16();
    std::expected<std::int32_t, Error> read_i32();
    std::expected<std::int64_t, Error> read_i64();
    std::expected<std::uint16_t, Error> read_u16();
    // `count` raw bytes, checked against what remains.
    std::expected<std::string_view, Error> read_raw(std::size_t count, std::string_view what);
    // A signed 32-bit count of elements of `element_bytes` each (0 for elements of unknown size),
    // refused when negative or when it cannot fit in the bytes that remain.
    std::expected<std::size_t, Error> read_count(std::size_t element_bytes, std::string_view what);
    std::expected<ListHead, Error> read_list_head();
    // Fails past kMaxDepth; `leave` undoes one `enter_level`.
    std::expected<void, Error> enter_level();
    void leave_level() { --depth_; }
    // Counts `bytes` of tree memory about to be taken; fails past max_tree_bytes.
    std::expected<void, Error> charge(std::uint64_t bytes);
    // "invalid nbt: {what} at byte {offset}".
    Error fail(std::string_view what) const;
    Error fail_at(std::string_view what, std::size_t offset) const;

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    ReadLimits limits_;
    std::uint64_t tree_bytes_ = 0;
};

}  // namespace nbt
