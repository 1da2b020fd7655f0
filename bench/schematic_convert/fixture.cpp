// schematic-fixture SIZE FOLDER: writes fixture.nbt, fixture.schem, fixture.litematic and
// fixture.schematic of one SIZE^3 build: layered ground and hollow houses of legacy-table states
// (logs, stairs and doors with their properties among them), about 40 % non-air and about 300
// states, a chest with items every 2,000 cells and an armour stand every 10,000 cells.
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "nbt/gzip.hpp"
#include "nbt/writer.hpp"
#include "vexora-core/schematic_convert/legacy_blocks.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"
#include "vexora-core/schematic_convert/schematic_model.hpp"

namespace {

using namespace vexora;

// Up to `limit` distinct states of the legacy table, air left out, in code order.
std::vector<BlockState> legacy_pool(std::size_t limit) {
    // Walks up to 255 * 16 codes. Both loop conditions test the limit, so the walk can stop in the
    // middle of an id, and the pool comes out shorter than the limit when the table runs out
    // first.
    std::vector<BlockState> pool;
    std::map<std::string, bool> seen;
    for (int id = 1; id < 256 && pool.size() < limit; ++id)
        for (int data = 0; data < 16 && pool.size() < limit; ++data) {
            auto state =
                legacy_state({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(data)});
            if (!state || state->name == "minecraft:air") continue;
            // Different codes can yield the same state; the state's text is the key, and only its
            // first appearance enters the pool.
            if (seen.emplace(block_state_text(*state), true).second) pool.push_back(*state);
        }
    return pool;
}

// One stack of 32 in slot 0. The compound carries no position; build stores the coordinates beside
// it.
nbt::Compound chest_data() {
    nbt::Compound item;
    item.add("Slot", std::int8_t{0});
    item.add("id", std::string("minecraft:oak_log"));
    item.add("Count", std::int8_t{32});
    nbt::Compound chest;
    chest.add("id", std::string("minecraft:chest"));
    chest.add("Items", nbt::List::of(nbt::Kind::Compound, {nbt::Value(item)}));
    return chest;
}

nbt::Compound armour_stand() {
    nbt::Compound stand;
    stand.add("id", std::string("minecraft:armor_stand"));
    stand.add("Invisible", std::int8_t{0});
    return stand;
}

SchematicData build(std::uint32_t size) {
    SchematicData data;
    data.width = data.height = data.length = size;
    data.palette = legacy_pool(300);
    // The palette is the pool, then air, then the chest: with a full pool of 300, air is index 300
    // and the chest 301. main finds air again as the second entry from the end, so this order must
    // hold.
    const auto air = static_cast<std::uint32_t>(data.palette.size());
    data.palette.push_back(BlockState{"minecraft:air", {}});
    auto chest = parse_block_state("minecraft:chest[facing=north]");
    auto chest_index = static_cast<std::uint32_t>(data.palette.size());
    data.palette.push_back(chest);
    // Air's index equals the pool's size, so a remainder by it picks a pool state and never air or
    // the chest.
    const auto states = static_cast<std::uint32_t>(air);
    const std::uint32_t ground = size / 4;

    data.blocks.assign(static_cast<std::size_t>(size) * size * size, air);
    // Counts along with the loops, x fastest, then z, then y, so cell is always (y * size + z) *
    // size + x.
    std::uint64_t cell = 0;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t z = 0; z < size; ++z)
            for (std::uint32_t x = 0; x < size; ++x, ++cell) {
                std::uint32_t state = air;
                if (y < ground) {
                    // Layer y uses the three states from 7y on, in patches of 8x8 cells: y = 2, x
                    // = 9, z = 8 gives 14 + 2 = 16.
                    state = (y * 7 + (x / 8 + z / 8) % 3) % states;  // a few states a layer
                } else {
                    // Plots of 12x12 cells, each with a 10x10 house, which leaves two cells
                    // between neighbours. Storeys are 7 high, and the subtraction cannot wrap
                    // because y is at least ground here.
                    const std::uint32_t tx = x % 12, tz = z % 12, level = (y - ground) % 7;
                    const bool inside = tx >= 1 && tx <= 10 && tz >= 1 && tz <= 10;
                    const bool wall = inside && (tx == 1 || tx == 10 || tz == 1 || tz == 10);
                    const bool roof = inside && level == 6;
                    // Houses end size / 2 above the ground. At size 64 they fill y 16 to 47, and
                    // the layers above stay air except for chests. One state serves a whole
                    // storey's walls: x = 25, z = 13, y = ground + 8 gives 62 + 17 + 13 = 92, and
                    // that storey's roof layer gets 97.
                    if (y < ground + size / 2 && (wall || roof))
                        state = ((x / 12) * 31 + (z / 12) * 17 + (y - ground) / 7 * 13 +
                                 (roof ? 5 : 0)) %
                                states;
                }
                // Replaces whatever the cell held, air included. A size of 64 has 262144 cells and
                // so gets 131 chests; a size of 8 has only 512 and gets none.
                if (cell % 2000 == 1999) {
                    state = chest_index;
                    data.block_entities.push_back({chest_data(), static_cast<std::int32_t>(x),
                                                   static_cast<std::int32_t>(y),
                                                   static_cast<std::int32_t>(z)});
                }
                // 9999 % 2000 is 1999, so each stand shares its cell with a chest. The halves
                // centre it on the cell in x and z.
                if (cell % 10000 == 9999)
                    data.entities.push_back(
                        {"minecraft:armor_stand", armour_stand(), {x + 0.5, y + 0.0, z + 0.5}});
                data.blocks[cell] = state;
            }
    return data;
}

// Takes the converter's result as it is, so a failed conversion, NBT write or compression is
// reported under the file's name before the file is opened.
bool write(const std::filesystem::path& file, const CoreResult<nbt::Compound>& root) {
    if (!root) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), root.error().message().c_str());
        return false;
    }
    auto raw = nbt::write_tree("", *root);
    if (!raw) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), raw.error().c_str());
        return false;
    }
    auto packed = nbt::gzip(*raw);
    if (!packed) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), packed.error().c_str());
        return false;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *packed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FOLDER\n", argv[0]);
        return 2;
    }
    const auto size = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    // 406^3 is 66923416, just under 2^26 = 67108864, while 407^3 is over. Text that is not a
    // number parses as 0 and fails the lower bound.
    if (size < 8 || size > 406) {
        std::fprintf(stderr, "SIZE must be 8..406 (at most 2^26 cells)\n");
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    const SchematicData data = build(size);
    std::uint64_t non_air = 0;
    const auto air = static_cast<std::uint32_t>(data.palette.size() - 2);
    for (auto b : data.blocks) non_air += b != air;
    // The && chain stops at the first failure, so later formats are neither converted nor written.
    // The summary is still printed, and the exit code becomes 1.
    bool ok = write(folder / "fixture.nbt", write_structure_nbt(data)) &&
              write(folder / "fixture.schem", write_sponge_schem(data)) &&
              write(folder / "fixture.litematic", write_litematic(data)) &&
              write(folder / "fixture.schematic", write_classic_schematic(data));
    // The state count includes the air and chest entries added to the pool, and chests count as
    // non-air.
    std::printf("%u^3 cells, %.1f %% non-air, %zu states, %zu block entities, %zu entities\n", size,
                100.0 * static_cast<double>(non_air) / static_cast<double>(data.blocks.size()),
                data.palette.size(), data.block_entities.size(), data.entities.size());
    return ok ? 0 : 1;
}
