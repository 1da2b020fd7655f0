#pragma once
// The reader and writer of each convertible format: a file's root compound to the model and
// back. Readers fail with Modpack texts; writers fail only where the target cannot hold the
// model (a size it cannot store, a tree past the memory ceiling).

#include "nbt/tree.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_model.hpp"

namespace vexora {

CoreResult<SchematicData> read_structure_nbt(const nbt::Compound& root);
CoreResult<nbt::Compound> write_structure_nbt(const SchematicData& data);

CoreResult<SchematicData> read_sponge_schem(const nbt::Compound& root);
CoreResult<nbt::Compound> write_sponge_schem(const SchematicData& data);

CoreResult<SchematicData> read_litematic(const nbt::Compound& root);
CoreResult<nbt::Compound> write_litematic(const SchematicData& data);

CoreResult<SchematicData> read_classic_schematic(const nbt::Compound& root);
CoreResult<nbt::Compound> write_classic_schematic(const SchematicData& data);

}  // namespace vexora
