#pragma once
// The writer: the exact inverse of the tree reader for canonical strings.

#include <expected>
#include <string>
#include <string_view>

#include "nbt/tree.hpp"

namespace nbt {

// The bytes of a named root Compound. Fails (texts beginning "invalid nbt: ") on a List whose
// items are not all of its element kind, a string or name whose encoding passes 65,535 bytes, and
// nesting deeper than kMaxDepth.
std::expected<std::string, std::string> write_tree(std::string_view root_name,
                                                   const Compound& root);

}  // namespace nbt
