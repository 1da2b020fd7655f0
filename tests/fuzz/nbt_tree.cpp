// NBT from world and server files: any bytes, gzipped or raw, under limits small enough for a
// fuzzer's memory. The tree reader, the cursor's checking walk (which must fail exactly where
// the reader fails) and its skipping walk; a tree that reads writes bytes that read and write
// again to the same bytes.

#include <string>

#include "fuzz_input.hpp"
#include "nbt/cursor.hpp"
#include "nbt/gunzip.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"

namespace {

constexpr nbt::ReadLimits kLimits{.max_list_length = 1 << 16, .max_tree_bytes = 64u << 20};
constexpr std::size_t kGunzipLimit = 16u << 20;

// The root's entries walked as read_tree walks them, with `payload` in place of read_value.
template <class Payload>
std::expected<void, nbt::Error> walk(std::string_view bytes, Payload payload) {
    nbt::Cursor cursor(bytes, kLimits);
    if (auto name = cursor.enter_root(); !name) return std::unexpected(name.error());
    for (;;) {
        auto head = cursor.next_entry();
        if (!head) return std::unexpected(head.error());
        if (!*head) return {};
        if (auto charged = cursor.charge(sizeof(nbt::Entry) + (*head)->name.size()); !charged)
            return std::unexpected(charged.error());
        if (auto r = payload(cursor, (*head)->kind); !r) return r;
    }
}

void check_raw(std::string_view bytes) {
    auto root = nbt::read_tree(bytes, kLimits);
    auto checked = walk(bytes, [](nbt::Cursor& c, nbt::Kind k) { return c.check_value(k); });
    fuzz::require(checked.has_value() == root.has_value(),
                  "the checking walk fails where the reader fails");
    if (!root) {
        fuzz::require(checked.error() == root.error(),
                      "the checking walk fails as the reader fails");
        return;
    }
    auto skipped = walk(bytes, [](nbt::Cursor& c, nbt::Kind k) { return c.skip(k); });
    fuzz::require(skipped.has_value(), "a tree that reads can be skipped");

    auto written = nbt::write_tree(root->name, root->compound);
    fuzz::require(written.has_value(), "a tree that reads can be written");
    auto again = nbt::read_tree(*written, kLimits);
    fuzz::require(again.has_value(), "written bytes read");
    auto rewritten = nbt::write_tree(again->name, again->compound);
    fuzz::require(rewritten && *rewritten == *written,
                  "written bytes read and write to the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = fuzz::text_of(data, size);
    if (!nbt::looks_gzipped(bytes)) {
        check_raw(bytes);
        return 0;
    }
    fuzz::require(!nbt::read_tree(bytes, kLimits), "gzipped bytes are refused as raw NBT");
    if (auto raw = nbt::gunzip(bytes, kGunzipLimit)) {
        fuzz::require(raw->size() <= kGunzipLimit, "gunzip keeps to its limit");
        check_raw(*raw);
    }
    return 0;
}
