#pragma once
// The reader and writer of each convertible format: a file's root compound to the model and
// back. Readers fail with Modpack texts; writers fail only where the target cannot hold the
// model (a size it cannot store, a tree past the memory ceiling).

#include <string>
#include <string_view>

#include "nbt/cursor.hpp"
#include "nbt/tree.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic_convert/schematic_model.hpp"

namespace vexora {

CoreResult<SchematicData> read_structure_nbt(const nbt::Compound& root);
CoreResult<nbt::Compound> write_structure_nbt(const SchematicData& data);
// The same from and to raw NBT, the forms the converter uses: the one compound per placed cell
// is walked or written in place rather than built. Each answers, and fails, as the tree form
// does after read_tree with `limits` / before write_tree, with the converter's texts for NBT
// failures.
CoreResult<SchematicData> read_structure_nbt_bytes(std::string_view raw,
                                                   const nbt::ReadLimits& limits);
CoreResult<std::string> write_structure_nbt_bytes(const SchematicData& data);

CoreResult<SchematicData> read_sponge_schem(const nbt::Compound& root);
CoreResult<nbt::Compound> write_sponge_schem(const SchematicData& data);

CoreResult<SchematicData> read_litematic(const nbt::Compound& root);
CoreResult<nbt::Compound> write_litematic(const SchematicData& data);

CoreResult<SchematicData> read_classic_schematic(const nbt::Compound& root);
CoreResult<nbt::Compound> write_classic_schematic(const SchematicData& data);

// "invalid .{format} schematic: {error}" and "could not encode .{format} schematic: {error}".
CoreError schematic_nbt_error(std::string_view format, const std::string& error);
CoreError schematic_encode_error(std::string_view format, const std::string& error);

}  // namespace vexora
