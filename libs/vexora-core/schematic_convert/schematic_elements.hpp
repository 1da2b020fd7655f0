#pragma once
// Block entities and entities in each format's own layout: the element converters the readers
// use, and the elements the writers make. The element's compound is carried as opaque data;
// only positions and the entity id are taken out or put in. An element that gives nothing is
// left out of the model without a message.

#include <array>
#include <optional>
#include <vector>

#include "nbt/tree.hpp"
#include "vexora-core/schematic_convert/schematic_model.hpp"

namespace vexora {

// Readers.
std::optional<SchematicBlockEntity> sponge_block_entity(const nbt::Value& element);
std::optional<SchematicBlockEntity> tile_entity(const nbt::Value& element);  // classic, litematic
std::optional<SchematicEntity> sponge_entity(const nbt::Value& element);
std::optional<SchematicEntity> plain_entity(const nbt::Value& element);  // classic, litematic
std::optional<SchematicEntity> structure_entity(const nbt::Value& element);
// A List of at least 3 Double, Float or Int elements.
std::optional<std::array<double, 3>> entity_position(const nbt::Value* value);

// Writers (a set key replaces an entry of the same name in the copy).
nbt::Compound sponge_block_entity_element(const SchematicBlockEntity& entity);
nbt::Compound tile_entity_element(const SchematicBlockEntity& entity);  // classic, litematic
nbt::Compound sponge_entity_element(const SchematicEntity& entity);
nbt::Compound plain_entity_element(const SchematicEntity& entity);  // classic, litematic
nbt::Compound structure_entity_element(const SchematicEntity& entity);
// The "TileEntities" and "Entities" Lists of the classic and litematic layouts, in model order.
nbt::List tile_entity_list(const std::vector<SchematicBlockEntity>& entities);
nbt::List plain_entity_list(const std::vector<SchematicEntity>& entities);

}  // namespace vexora
