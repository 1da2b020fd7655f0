/*
 * Converts single NBT elements to model block entities and entities, and back again, for each
 * layout. A reader checks that the element is a compound, takes out the position, then stores a
 * copy of the compound or of its inner data; whatever lacks a usable position gives an empty
 * optional, not an error. A writer starts from the stored compound, or wraps it in a new one, and
 * puts position and id where its layout wants them. The functions share no state, so elements can
 * be converted in any order.
 */
#include "vexora-core/schematic_convert/schematic_elements.hpp"

#include <cmath>
#include <limits>

namespace vexora {

namespace {

// Float and Int widen to double without loss. Other kinds, such as Long or String, give nothing,
// and entity_position then rejects the whole position.
std::optional<double> position_number(const nbt::Value& value) {
    if (const auto* d = value.get<nbt::Double>()) return d->value();
    if (const auto* f = value.get<nbt::Float>()) return static_cast<double>(f->value());
    if (const auto* i = value.get<std::int32_t>()) return static_cast<double>(*i);
    return std::nullopt;
}

// A read like numeric_field, where a failure means the element is left out.
std::optional<std::int32_t> cell_number(const nbt::Value* value) {
    // The error and its label are dropped here, so only success or failure matters. A null pointer
    // counts as a failure, which lets callers pass a find_last result straight in.
    auto number = numeric_field(value, "");
    if (!number) return std::nullopt;
    return *number;
}

// Positions go out as Doubles whatever kind they were read from: an Int list 1, 2, 3 comes back as
// 1.0, 2.0, 3.0.
nbt::Value doubles(const std::array<double, 3>& pos) {
    return nbt::List{nbt::Kind::Double,
                     std::vector<nbt::Double>{nbt::Double::of(pos[0]), nbt::Double::of(pos[1]),
                                              nbt::Double::of(pos[2])}};
}

// Toward zero; a position outside the Int range (or not a number) is clamped rather than
// left to an undefined conversion.
std::int32_t truncated(double value) {
    // NaN compares false with both bounds below and would reach the cast, so it has to be caught
    // first.
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // Both limits are exact as doubles. 3e9 gives 2147483647, while -1.5 passes both tests and
    // becomes -1, not -2.
    if (value <= kLow) return std::numeric_limits<std::int32_t>::min();
    if (value >= kHigh) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::array<double, 3>> entity_position(const nbt::Value* value) {
    // A missing field arrives as null and is treated like a value of the wrong kind. Elements
    // after the third are ignored.
    const nbt::List* list = value != nullptr ? value->list() : nullptr;
    if (list == nullptr || list->size() < 3) return std::nullopt;
    std::array<double, 3> pos{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto number = position_number(list->at(i));
        if (!number) return std::nullopt;
        pos[i] = *number;
    }
    return pos;
}

// Takes the position from a List of integer kinds or from an IntArray. A List of Doubles is
// refused, because cell_number reads whole numbers only.
std::optional<SchematicBlockEntity> sponge_block_entity(const nbt::Value& element) {
    const nbt::Compound* compound = element.compound();
    if (compound == nullptr) return std::nullopt;
    const nbt::Value* pos = compound->find_last("Pos");
    if (pos == nullptr) return std::nullopt;
    SchematicBlockEntity entity;
    if (const nbt::List* list = pos->list(); list != nullptr && list->size() >= 3) {
        // Named copies, because cell_number takes a pointer and needs an object that outlives the
        // call.
        const nbt::Value first = list->at(0), second = list->at(1), third = list->at(2);
        auto x = cell_number(&first);
        auto y = cell_number(&second);
        auto z = cell_number(&third);
        // One unreadable coordinate, for example a Long of 3000000000, drops the whole block
        // entity.
        if (!x || !y || !z) return std::nullopt;
        entity.x = *x, entity.y = *y, entity.z = *z;
    } else if (const auto* ints = pos->get<nbt::IntArray>(); ints != nullptr && ints->size() >= 3) {
        entity.x = (*ints)[0], entity.y = (*ints)[1], entity.z = (*ints)[2];
    } else {
        return std::nullopt;
    }
    // "Pos" stays inside the copy; sponge_block_entity_element later overwrites it with the
    // model's coordinates.
    entity.nbt = *compound;
    return entity;
}

// Here the coordinates are three separate keys. They are removed from the stored compound, so the
// model's x, y and z are what tile_entity_element writes back.
std::optional<SchematicBlockEntity> tile_entity(const nbt::Value& element) {
    const nbt::Compound* compound = element.compound();
    if (compound == nullptr) return std::nullopt;
    auto x = cell_number(compound->find_last("x"));
    auto y = cell_number(compound->find_last("y"));
    auto z = cell_number(compound->find_last("z"));
    if (!x || !y || !z) return std::nullopt;
    SchematicBlockEntity entity{*compound, *x, *y, *z};
    entity.nbt.erase("x");
    entity.nbt.erase("y");
    entity.nbt.erase("z");
    return entity;
}

std::optional<SchematicEntity> sponge_entity(const nbt::Value& element) {
    const nbt::Compound* compound = element.compound();
    if (compound == nullptr) return std::nullopt;
    auto pos = entity_position(compound->find_last("Pos"));
    if (!pos) return std::nullopt;
    SchematicEntity entity;
    entity.pos = *pos;
    // A missing or non-string id does not reject the entity; the id just stays empty.
    if (const nbt::Value* id = compound->find_last("Id"); id != nullptr && id->string() != nullptr)
        entity.id = *id->string();
    const nbt::Value* data = compound->find_last("Data");
    // Without a "Data" compound the whole element is kept, its "Pos" and "Id" included, so its
    // other keys are not lost.
    entity.nbt = data != nullptr && data->compound() != nullptr ? *data->compound() : *compound;
    return entity;
}

// Position and id are copied out but also remain in the stored compound, where
// plain_entity_element replaces them.
std::optional<SchematicEntity> plain_entity(const nbt::Value& element) {
    const nbt::Compound* compound = element.compound();
    if (compound == nullptr) return std::nullopt;
    auto pos = entity_position(compound->find_last("Pos"));
    if (!pos) return std::nullopt;
    SchematicEntity entity;
    entity.pos = *pos;
    if (const nbt::Value* id = compound->find_last("id"); id != nullptr && id->string() != nullptr)
        entity.id = *id->string();
    entity.nbt = *compound;
    return entity;
}

// Only "pos" is required. An element without an "nbt" compound still gives an entity, with empty
// data and no id.
std::optional<SchematicEntity> structure_entity(const nbt::Value& element) {
    const nbt::Compound* compound = element.compound();
    if (compound == nullptr) return std::nullopt;
    auto pos = entity_position(compound->find_last("pos"));
    if (!pos) return std::nullopt;
    SchematicEntity entity;
    entity.pos = *pos;
    if (const nbt::Value* data = compound->find_last("nbt");
        data != nullptr && data->compound() != nullptr) {
        entity.nbt = *data->compound();
        // The id is looked up in the inner data, not in the element around it, and it stays there
        // as well.
        if (const nbt::Value* id = entity.nbt.find_last("id");
            id != nullptr && id->string() != nullptr)
            entity.id = *id->string();
    }
    return entity;
}

// The position is written as an IntArray even when it was read from a List.
nbt::Compound sponge_block_entity_element(const SchematicBlockEntity& entity) {
    nbt::Compound element = entity.nbt;
    element.set("Pos", nbt::IntArray{entity.x, entity.y, entity.z});
    return element;
}

nbt::Compound tile_entity_element(const SchematicBlockEntity& entity) {
    nbt::Compound element = entity.nbt;
    element.set("x", entity.x);
    element.set("y", entity.y);
    element.set("z", entity.z);
    return element;
}

// Unlike the two entity writers below, this one writes the id even when it is empty, and keeps it
// beside the data rather than in it.
nbt::Compound sponge_entity_element(const SchematicEntity& entity) {
    nbt::Compound element;
    element.add("Pos", doubles(entity.pos));
    element.add("Id", entity.id);
    element.add("Data", entity.nbt);
    return element;
}

nbt::Compound plain_entity_element(const SchematicEntity& entity) {
    nbt::Compound element = entity.nbt;
    element.set("Pos", doubles(entity.pos));
    // An empty id means unknown, so an "id" entry already in the data is left as it is.
    if (!entity.id.empty()) element.set("id", entity.id);
    return element;
}

nbt::Compound structure_entity_element(const SchematicEntity& entity) {
    nbt::Compound data = entity.nbt;
    if (!entity.id.empty()) data.set("id", entity.id);
    nbt::Compound element;
    element.add("pos", doubles(entity.pos));
    // The cell is derived from the exact position: 2.7, 64.0, -0.5 gives 2, 64, 0.
    element.add("blockPos",
                nbt::List{nbt::Kind::Int, std::vector<std::int32_t>{truncated(entity.pos[0]),
                                                                    truncated(entity.pos[1]),
                                                                    truncated(entity.pos[2])}});
    element.add("nbt", std::move(data));
    return element;
}

nbt::List tile_entity_list(const std::vector<SchematicBlockEntity>& entities) {
    std::vector<nbt::Value> elements;
    elements.reserve(entities.size());
    for (const SchematicBlockEntity& entity : entities)
        elements.emplace_back(tile_entity_element(entity));
    // The element kind is named explicitly, so an empty model list still becomes a List of
    // Compound.
    return nbt::List{nbt::Kind::Compound, std::move(elements)};
}

nbt::List plain_entity_list(const std::vector<SchematicEntity>& entities) {
    std::vector<nbt::Value> elements;
    elements.reserve(entities.size());
    for (const SchematicEntity& entity : entities)
        elements.emplace_back(plain_entity_element(entity));
    return nbt::List{nbt::Kind::Compound, std::move(elements)};
}

}  // namespace vexora
