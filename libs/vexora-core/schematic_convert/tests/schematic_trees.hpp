#pragma once
// Hand-built NBT trees for the format tests, and the cells of a read model as canonical texts.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nbt/tree.hpp"
#include "nbt/writer.hpp"
#include "vexora-core/schematic_convert/schematic_model.hpp"

namespace vexora::schematic_trees {

struct Key {
    std::string name;
    nbt::Value value;
};

// Entries in the given order, repeated names kept.
inline nbt::Compound compound(std::vector<Key> keys) {
    nbt::Compound c;
    for (auto& key : keys) c.add(std::move(key.name), std::move(key.value));
    return c;
}

inline nbt::Value ints(std::vector<std::int32_t> values) {
    return nbt::List{nbt::Kind::Int, std::move(values)};
}
inline nbt::Value longs(std::vector<std::int64_t> values) {
    return nbt::List{nbt::Kind::Long, std::move(values)};
}
inline nbt::Value compounds(std::vector<nbt::Value> values) {
    return nbt::List{nbt::Kind::Compound, std::move(values)};
}
inline nbt::Value text(const char* s) { return std::string(s); }

// A palette List of compounds holding only "Name".
inline nbt::Value palette_of(std::vector<std::string> names) {
    std::vector<nbt::Value> entries;
    for (auto& name : names) entries.emplace_back(compound({{"Name", std::move(name)}}));
    return compounds(std::move(entries));
}

inline std::vector<std::string> cell_texts(const SchematicData& data) {
    std::vector<std::string> texts;
    for (std::uint32_t cell : data.blocks) texts.push_back(block_state_text(data.palette.at(cell)));
    return texts;
}

// One stone block in a 1×1×1 structure file, raw NBT.
inline std::string stone_structure() {
    nbt::Compound root = compound(
        {{"DataVersion", std::int32_t{3465}},
         {"size", ints({1, 1, 1})},
         {"palette", palette_of({"minecraft:stone"})},
         {"blocks", compounds({compound({{"pos", ints({0, 0, 0})}, {"state", std::int32_t{0}}})})},
         {"entities", nbt::List::empty_of(nbt::Kind::Compound)}});
    return nbt::write_tree("", root).value();
}

}  // namespace vexora::schematic_trees
