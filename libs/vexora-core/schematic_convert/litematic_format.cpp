// Litematic files: named regions, each with a size, a palette list and the palette indices
// packed into 64-bit words. One region is read; exactly one is written.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vexora-core/schematic_convert/packed_states.hpp"
#include "vexora-core/schematic_convert/schematic_elements.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {
namespace {

// The key of the one region written. The reader takes whichever region comes first, so it accepts
// files that use any other name.
constexpr std::string_view kRegionName = "VEXORANE";

CoreError fail(std::string text) { return CoreError::modpack(std::move(text)); }

// A negative size counts by its magnitude. The magnitude of INT32_MIN does not fit; the largest
// Int fails the cell limit just the same.
std::int32_t magnitude(std::int32_t value) {
    // Negating INT32_MIN would overflow, which is undefined for a signed int, so it has to be
    // caught before the negation below.
    if (value == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return value < 0 ? -value : value;
}

// Serves both the region's `Size` and the metadata's `EnclosingSize`; with a single region at the
// origin the two are equal.
nbt::Compound size_compound(const SchematicData& data) {
    nbt::Compound size;
    size.add("x", static_cast<std::int32_t>(data.width));
    size.add("y", static_cast<std::int32_t>(data.height));
    size.add("z", static_cast<std::int32_t>(data.length));
    return size;
}

}  // namespace

// Checks run from the outside in: region, size, palette, then cells. Each step relies on the one
// before, since the cell count comes from the size and the bit width from the palette. Missing any
// of these fails the read, while block entities, entities and the data version are optional.
CoreResult<SchematicData> read_litematic(const nbt::Compound& root) {
    const nbt::Value* regions_value = root.find_last("Regions");
    if (regions_value == nullptr) return std::unexpected(fail("schematic is missing 'Regions'"));
    auto regions = compound_field(regions_value, "Regions");
    if (!regions) return std::unexpected(regions.error());
    // Must come before `front()` below, which needs at least one entry.
    if ((*regions)->entries.empty()) return std::unexpected(fail("litematic contains no regions"));

    // The first region in file order; when its name repeats, the later value is the region's.
    auto region_result =
        compound_field((*regions)->find_last((*regions)->entries.front().name), "region");
    if (!region_result) return std::unexpected(region_result.error());
    const nbt::Compound& region = **region_result;
    if (region.entries.empty()) return std::unexpected(fail("litematic has no size"));

    const nbt::Value* size_value = region.find_last("Size");
    if (size_value == nullptr) return std::unexpected(fail("litematic has no size"));
    auto size = compound_field(size_value, "Size");
    if (!size) return std::unexpected(size.error());
    auto x = numeric_field((*size)->find_last("x"), "x");
    if (!x) return std::unexpected(x.error());
    auto y = numeric_field((*size)->find_last("y"), "y");
    if (!y) return std::unexpected(y.error());
    auto z = numeric_field((*size)->find_last("z"), "z");
    if (!z) return std::unexpected(z.error());
    // Bounds the cell count before `unpack_states` reserves room for that many values, so a small
    // file claiming a huge size is refused before that allocation.
    auto extent = check_dimensions(magnitude(*x), magnitude(*y), magnitude(*z));
    if (!extent) return std::unexpected(extent.error());

    const nbt::Value* palette_value = region.find_last("BlockStatePalette");
    if (palette_value == nullptr || palette_value->list() == nullptr)
        return std::unexpected(fail("litematic has no block palette"));
    auto palette = read_palette(*palette_value->list());
    if (!palette) return std::unexpected(palette.error());

    const nbt::Value* states_value = region.find_last("BlockStates");
    const nbt::LongArray* states =
        states_value == nullptr ? nullptr : states_value->get<nbt::LongArray>();
    if (states == nullptr) return std::unexpected(fail("litematic has no block states"));

    // The file's bit width is not read from a field but follows from the palette length: 17
    // entries mean 5 bits per cell. The same length is the limit for indices, so an empty palette
    // fails at the first cell. An array that is too short does not fail; its uncovered cells get
    // index 0, the first palette entry.
    auto blocks =
        unpack_states(*states, extent->cells, packed_bits(palette->size()), palette->size());
    if (!blocks)
        return std::unexpected(fail("litematic block data references an invalid palette entry"));

    SchematicData data;
    // The palette can be moved only now, because its size was still needed to unpack the cells.
    data.palette = std::move(*palette);
    data.blocks = std::move(*blocks);
    data.width = extent->width;
    data.height = extent->height;
    data.length = extent->length;

    // A missing list, or a value of another kind, leaves the model without block entities. An
    // element for which `tile_entity` yields nothing is skipped, and the rest are still read.
    if (const nbt::Value* tiles = region.find_last("TileEntities");
        tiles != nullptr && tiles->list() != nullptr) {
        const nbt::List& list = *tiles->list();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (auto entity = tile_entity(list.at(i)))
                data.block_entities.push_back(std::move(*entity));
        }
    }
    if (const nbt::Value* entities = region.find_last("Entities");
        entities != nullptr && entities->list() != nullptr) {
        const nbt::List& list = *entities->list();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (auto entity = plain_entity(list.at(i))) data.entities.push_back(std::move(*entity));
        }
    }

    // Stored at the root, not in the region. Unlike a bad size, a version that `numeric_field`
    // rejects is replaced by the default instead of failing the read.
    auto version = numeric_field(root.find_last("MinecraftDataVersion"), "MinecraftDataVersion");
    data.data_version = version ? *version : kDefaultDataVersion;
    return data;
}

// Builds the tree from the innermost compounds outwards, moving each into its parent, so a
// compound must be complete before it is added. No path here returns an error; the result type is
// the one the converter's format table expects of a `write` function.
CoreResult<nbt::Compound> write_litematic(const SchematicData& data) {
    nbt::Compound position;
    position.add("x", std::int32_t{0});
    position.add("y", std::int32_t{0});
    position.add("z", std::int32_t{0});

    nbt::Compound region;
    region.add("Position", std::move(position));
    region.add("Size", size_compound(data));
    region.add("BlockStatePalette", palette_to_nbt(data.palette));
    // The width must come from the same palette that is written beside it, because a reader
    // derives it again from that list's length. Indices must be below the palette size: with 5
    // entries a cell has 3 bits, and an index of 8 would spill into the next cell.
    region.add("BlockStates", pack_states(data.blocks, packed_bits(data.palette.size())));
    region.add("TileEntities", tile_entity_list(data.block_entities));
    region.add("Entities", plain_entity_list(data.entities));

    nbt::Compound metadata;
    metadata.add("Name", std::string("Converted by VEXORANE"));
    metadata.add("RegionCount", std::int32_t{1});
    // Counts every cell whatever block it holds, so 2 x 3 x 4 gives 24. The product is formed in
    // 64 bits and then narrowed, so it is exact only while the cell count fits an Int.
    metadata.add("TotalBlocks", static_cast<std::int32_t>(static_cast<std::uint64_t>(data.width) *
                                                          data.height * data.length));
    metadata.add("EnclosingSize", size_compound(data));

    nbt::Compound regions;
    regions.add(std::string(kRegionName), std::move(region));

    nbt::Compound root;
    root.add("Version", std::int32_t{6});
    root.add("SubVersion", std::int32_t{1});
    root.add("MinecraftDataVersion", data.data_version);
    root.add("Metadata", std::move(metadata));
    root.add("Regions", std::move(regions));
    return root;
}

}  // namespace vexora
