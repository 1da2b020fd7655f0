#pragma once
// The tree reader: raw NBT bytes to the root's name and its compound.

#include <expected>
#include <string>
#include <string_view>

#include "nbt/cursor.hpp"
#include "nbt/tree.hpp"

namespace nbt {

struct Root {
    std::string name;
    Compound compound;
    friend bool operator==(const Root&, const Root&) = default;
};

// Reads one named root Compound from raw (not gzipped) NBT. Bytes after the root are not looked
// at. Errors: see Cursor (gzip, no root compound, limits, undecodable strings, cut input, the
// tree's memory past `limits.max_tree_bytes`).
std::expected<Root, Error> read_tree(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace nbt
