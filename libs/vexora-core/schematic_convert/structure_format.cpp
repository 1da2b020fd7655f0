#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "nbt/cursor.hpp"
#include "nbt/writer.hpp"
#include "vexora-core/schematic_convert/schematic_elements.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {

namespace {

constexpr std::string_view kAir = "minecraft:air";

CoreError fail(std::string text) { return CoreError::modpack(std::move(text)); }

// The three numbers of a List of exactly three, or nothing when it is anything else.
const nbt::List* triple(const nbt::Value* value) {
    const nbt::List* list = value != nullptr ? value->list() : nullptr;
    return list != nullptr && list->size() == 3 ? list : nullptr;
}

CoreResult<std::array<std::int32_t, 3>> read_triple(const nbt::List& list,
                                                    const std::array<std::string_view, 3>& labels) {
    std::array<std::int32_t, 3> numbers{};
    for (std::size_t i = 0; i < 3; ++i) {
        const nbt::Value element = list.at(i);
        auto number = numeric_field(&element, labels[i]);
        if (!number) return std::unexpected(number.error());
        numbers[i] = *number;
    }
    return numbers;
}

// The memory the tree reader counts for a value, so that the writer can refuse a tree that
// would not read back.
std::uint64_t tree_cost(const nbt::Value& value);

std::uint64_t tree_cost(const nbt::Compound& compound) {
    std::uint64_t cost = 0;
    for (const nbt::Entry& entry : compound.entries)
        cost += sizeof(nbt::Entry) + entry.name.size() + tree_cost(entry.value);
    return cost;
}

std::uint64_t tree_cost(const nbt::List& list) {
    if (const auto* values = list.values()) {
        std::uint64_t cost = values->size() * sizeof(nbt::Value);
        for (const nbt::Value& element : *values) cost += tree_cost(element);
        return cost;
    }
    return std::visit(
        [](const auto& packed) -> std::uint64_t {
            return packed.size() * sizeof(typename std::decay_t<decltype(packed)>::value_type);
        },
        list.items);
}

std::uint64_t tree_cost(const nbt::Value& value) {
    if (const auto* text = value.string()) return text->size();
    if (const auto* bytes = value.get<nbt::ByteArray>()) return bytes->size();
    if (const auto* ints = value.get<nbt::IntArray>()) return ints->size() * sizeof(std::int32_t);
    if (const auto* longs = value.get<nbt::LongArray>())
        return longs->size() * sizeof(std::int64_t);
    if (const auto* compound = value.compound()) return tree_cost(*compound);
    if (const auto* list = value.list()) return tree_cost(*list);
    return 0;
}

// A block element without "nbt": its place in the List, "pos" with three Ints and "state".
constexpr std::uint64_t kBlockElementCost =
    sizeof(nbt::Value) + sizeof(nbt::Entry) + 3 + 3 * sizeof(std::int32_t) + sizeof(nbt::Entry) + 5;
constexpr std::uint64_t kNbtEntryCost = sizeof(nbt::Entry) + 3;
// The root's five entries and its "size" List.
constexpr std::uint64_t kRootCost =
    5 * sizeof(nbt::Entry) + 11 + 4 + 7 + 6 + 8 + 3 * sizeof(std::int32_t);

nbt::Value int_triple(std::int32_t a, std::int32_t b, std::int32_t c) {
    return nbt::List{nbt::Kind::Int, std::vector<std::int32_t>{a, b, c}};
}

// --- Reading -------------------------------------------------------------------------------

// The size, the palette (with air added when it has none) and a grid of air.
CoreResult<SchematicData> start_model(const nbt::Compound& root) {
    const nbt::List* size = triple(root.find_last("size"));
    if (size == nullptr) return std::unexpected(fail("structure has no valid size"));
    auto sizes = read_triple(*size, {"size[0]", "size[1]", "size[2]"});
    if (!sizes) return std::unexpected(sizes.error());
    auto extent = check_dimensions((*sizes)[0], (*sizes)[1], (*sizes)[2]);
    if (!extent) return std::unexpected(extent.error());

    const nbt::Value* palette_value = root.find_last("palette");
    if (palette_value == nullptr || palette_value->list() == nullptr)
        return std::unexpected(fail("structure has no palette"));
    auto palette = read_palette(*palette_value->list());
    if (!palette) return std::unexpected(palette.error());

    SchematicData data;
    data.width = extent->width;
    data.height = extent->height;
    data.length = extent->length;
    data.palette = std::move(*palette);
    std::size_t air = 0;
    while (air < data.palette.size() && data.palette[air].name != kAir) ++air;
    if (air == data.palette.size()) data.palette.push_back(BlockState{std::string(kAir), {}});
    data.blocks.assign(extent->cells, static_cast<std::uint32_t>(air));
    return data;
}

// The entities and the data version, which cannot fail.
void finish_model(const nbt::Compound& root, SchematicData& data) {
    const nbt::Value* entities_value = root.find_last("entities");
    const nbt::List* entities = entities_value != nullptr ? entities_value->list() : nullptr;
    if (const std::vector<nbt::Value>* values =
            entities != nullptr ? entities->values() : nullptr) {
        for (const nbt::Value& element : *values) {
            if (auto entity = structure_entity(element))
                data.entities.push_back(std::move(*entity));
        }
    }
    auto version = numeric_field(root.find_last("DataVersion"), "DataVersion");
    data.data_version = version ? *version : kDefaultDataVersion;
}

using Cell = std::array<std::int32_t, 3>;

// What one element of "blocks" says through its last "state" and its last "pos".
struct BlockElement {
    std::optional<CoreResult<std::int32_t>> state;  // nothing when there is no "state"
    std::optional<CoreResult<Cell>> pos;            // nothing when "pos" is not a List of three
};

// A cell outside the grid or a state past the palette is dropped (false).
bool place_cell(SchematicData& data, std::int32_t x, std::int32_t y, std::int32_t z,
                std::int32_t state) {
    if (x < 0 || y < 0 || z < 0 || static_cast<std::uint32_t>(x) >= data.width ||
        static_cast<std::uint32_t>(y) >= data.height ||
        static_cast<std::uint32_t>(z) >= data.length || state < 0 ||
        static_cast<std::uint64_t>(state) >= data.palette.size())
        return false;
    const std::uint64_t index =
        static_cast<std::uint64_t>(x) +
        std::uint64_t{data.width} * (static_cast<std::uint64_t>(z) +
                                     std::uint64_t{data.length} * static_cast<std::uint64_t>(y));
    data.blocks[index] = static_cast<std::uint32_t>(state);
    return true;
}

// A bad state fails, then an element without a usable "pos" is dropped, then a bad coordinate
// fails; then the cell is placed, with its block entity.
CoreResult<void> place_block(SchematicData& data, const BlockElement& element,
                             const nbt::Compound* entity) {
    if (!element.state) return std::unexpected(numeric_field(nullptr, "state").error());
    if (!*element.state) return std::unexpected(element.state->error());
    if (!element.pos) return {};
    if (!*element.pos) return std::unexpected(element.pos->error());
    const auto [x, y, z] = **element.pos;
    if (place_cell(data, x, y, z, **element.state) && entity != nullptr)
        data.block_entities.push_back(SchematicBlockEntity{*entity, x, y, z});
    return {};
}

// The element the writer makes for a cell without a block entity, nearly every element of a
// file: "pos" as a List of three Ints, "state" as an Int, then End. Recognised, it is taken in
// one step rather than walked.
constexpr std::size_t kPlainElementBytes = 36;
constexpr std::string_view kPosHead{"\x09\x00\x03pos\x03\x00\x00\x00\x03", 11};
constexpr std::string_view kStateHead{"\x03\x00\x05state", 8};
constexpr std::size_t kStateAt = 23;
// What reading one counts: two entries and three packed Ints; its compound and List levels.
constexpr std::uint64_t kPlainElementTree =
    2 * sizeof(nbt::Entry) + 3 + 5 + 3 * sizeof(std::int32_t);
constexpr int kPlainElementLevels = 2;

std::int32_t be32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 4; ++k)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k]);
    return static_cast<std::int32_t>(bits);
}

bool is_plain_element(std::string_view bytes) {
    return bytes.size() == kPlainElementBytes && bytes.substr(0, kPosHead.size()) == kPosHead &&
           bytes.substr(kStateAt, kStateHead.size()) == kStateHead &&
           bytes.back() == static_cast<char>(nbt::Kind::End);
}

// Takes a plain element when it comes next and reading it whole stays within the limits.
bool take_plain_element(nbt::Cursor& cursor) {
    return cursor.limits().max_list_length >= 3 &&
           is_plain_element(cursor.peek(kPlainElementBytes)) &&
           cursor.take_checked(kPlainElementBytes, kPlainElementTree, kPlainElementLevels);
}

// check_value for a "blocks" entry, plain elements taken whole.
std::expected<void, nbt::Error> check_blocks(nbt::Cursor& cursor, nbt::Kind kind) {
    const std::string_view element = cursor.peek(1);
    if (kind != nbt::Kind::List || element.size() != 1 ||
        element[0] != static_cast<char>(nbt::Kind::Compound))
        return cursor.check_value(kind);
    auto head = cursor.read_list_head();
    if (!head) return std::unexpected(head.error());
    if (auto level = cursor.enter_level(); !level) return level;
    if (auto charged = cursor.charge(std::uint64_t{head->count} * sizeof(nbt::Value)); !charged)
        return charged;
    for (std::size_t i = 0; i < head->count; ++i) {
        if (take_plain_element(cursor)) continue;
        if (auto checked = cursor.check_value(nbt::Kind::Compound); !checked) return checked;
    }
    cursor.leave_level();
    return {};
}

constexpr std::array<std::string_view, 3> kCellLabels{"x", "y", "z"};

bool is_integer(nbt::Kind kind) { return kind >= nbt::Kind::Byte && kind <= nbt::Kind::Long; }

// numeric_field for an integer read from the bytes (only a Long can fail to fit).
CoreResult<std::int32_t> narrow(std::int64_t number, std::string_view label) {
    if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<std::int32_t>(number);
    const nbt::Value value{number};
    return numeric_field(&value, label);
}

// A "state" entry read where it stands: numeric_field's answer, or the cursor's failure.
std::expected<CoreResult<std::int32_t>, nbt::Error> stream_state(nbt::Cursor& cursor,
                                                                 nbt::Kind kind) {
    if (!is_integer(kind)) {
        if (auto skipped = cursor.skip(kind); !skipped) return std::unexpected(skipped.error());
        return numeric_field(nullptr, "state");
    }
    auto number = cursor.read_integer(kind);
    if (!number) return std::unexpected(number.error());
    return narrow(*number, "state");
}

// A "pos" entry read where it stands, as triple() and read_triple() answer for it.
std::expected<std::optional<CoreResult<Cell>>, nbt::Error> stream_pos(nbt::Cursor& cursor,
                                                                      nbt::Kind kind) {
    using Answer = std::optional<CoreResult<Cell>>;
    if (kind != nbt::Kind::List) {
        if (auto skipped = cursor.skip(kind); !skipped) return std::unexpected(skipped.error());
        return Answer{};
    }
    auto head = cursor.read_list_head();
    if (!head) return std::unexpected(head.error());
    if (auto level = cursor.enter_level(); !level) return std::unexpected(level.error());
    Answer answer;
    if (head->count == 3 && is_integer(head->element)) {
        std::array<std::int64_t, 3> numbers{};
        for (std::int64_t& number : numbers) {
            auto read = cursor.read_integer(head->element);
            if (!read) return std::unexpected(read.error());
            number = *read;
        }
        Cell cell{};
        answer = cell;
        for (std::size_t i = 0; i < 3; ++i) {
            auto number = narrow(numbers[i], kCellLabels[i]);
            if (!number) {
                answer = std::unexpected(number.error());
                break;
            }
            (**answer)[i] = *number;
        }
    } else {
        for (std::size_t i = 0; i < head->count; ++i) {
            if (auto skipped = cursor.skip(head->element); !skipped)
                return std::unexpected(skipped.error());
        }
        // Three elements of another kind: the first is not a number.
        if (head->count == 3) answer = std::unexpected(numeric_field(nullptr, "x").error());
    }
    cursor.leave_level();
    return answer;
}

// Walks a "blocks" List already checked, from its payload at `offset`, into the grid; the
// cursor builds only the block entities' compounds.
CoreResult<void> stream_blocks(std::string_view raw, std::size_t offset,
                               std::int64_t max_list_length, SchematicData& data) {
    const auto broken = [](const nbt::Error& error) {
        return std::unexpected(schematic_nbt_error("nbt", error));
    };
    nbt::Cursor cursor(raw, nbt::ReadLimits{max_list_length, UINT64_MAX});
    cursor.seek(offset, 1);
    auto head = cursor.read_list_head();
    if (!head) return broken(head.error());
    if (head->count > 0 && head->element != nbt::Kind::Compound)
        return std::unexpected(compound_field(nullptr, "block").error());
    if (auto level = cursor.enter_level(); !level) return broken(level.error());
    for (std::size_t i = 0; i < head->count; ++i) {
        if (const std::string_view plain = cursor.peek(kPlainElementBytes);
            is_plain_element(plain)) {
            cursor.take_checked(kPlainElementBytes, 0, 0);
            place_cell(data, be32(plain, 11), be32(plain, 15), be32(plain, 19),
                       be32(plain, kStateAt + kStateHead.size()));
            continue;
        }
        if (auto level = cursor.enter_compound(); !level) return broken(level.error());
        BlockElement element;
        std::optional<nbt::Compound> entity;
        for (;;) {
            auto entry = cursor.next_raw_entry();
            if (!entry) return broken(entry.error());
            if (!*entry) break;
            // A name that decodes to one of these is stored as these very bytes.
            const nbt::Kind kind = (*entry)->kind;
            const std::string_view name = (*entry)->name;
            if (name == "state") {
                auto state = stream_state(cursor, kind);
                if (!state) return broken(state.error());
                element.state = std::move(*state);
            } else if (name == "pos") {
                auto pos = stream_pos(cursor, kind);
                if (!pos) return broken(pos.error());
                element.pos = std::move(*pos);
            } else if (name == "nbt" && kind == nbt::Kind::Compound) {
                auto value = cursor.read_value(kind);
                if (!value) return broken(value.error());
                entity = std::move(*value->get<nbt::Compound>());
            } else {
                if (name == "nbt") entity.reset();
                if (auto skipped = cursor.skip(kind); !skipped) return broken(skipped.error());
            }
        }
        if (auto placed = place_block(data, element, entity ? &*entity : nullptr); !placed)
            return placed;
    }
    return {};
}

// --- Writing -------------------------------------------------------------------------------

// What both writers list, measured against the reader's memory limit first.
struct StructurePlan {
    std::vector<char> is_air;
    // The first block entity of each cell inside the grid.
    std::unordered_map<std::uint64_t, const SchematicBlockEntity*> entity_at;
    nbt::List palette;
    std::vector<nbt::Value> entities;
    std::uint64_t placed = 0;

    bool written(std::uint32_t state) const { return state >= is_air.size() || !is_air[state]; }
};

CoreResult<StructurePlan> plan_structure(const SchematicData& data) {
    StructurePlan plan;
    plan.is_air.resize(data.palette.size());
    for (std::size_t i = 0; i < data.palette.size(); ++i)
        plan.is_air[i] = data.palette[i].name == kAir;

    for (const SchematicBlockEntity& entity : data.block_entities) {
        if (entity.x < 0 || entity.y < 0 || entity.z < 0 ||
            static_cast<std::uint32_t>(entity.x) >= data.width ||
            static_cast<std::uint32_t>(entity.y) >= data.height ||
            static_cast<std::uint32_t>(entity.z) >= data.length)
            continue;
        const std::uint64_t index =
            static_cast<std::uint64_t>(entity.x) +
            std::uint64_t{data.width} *
                (static_cast<std::uint64_t>(entity.z) +
                 std::uint64_t{data.length} * static_cast<std::uint64_t>(entity.y));
        plan.entity_at.try_emplace(index, &entity);
    }

    // One compound per placed cell makes the tree far larger than the model: it is measured
    // the way the reader counts before anything is built, and refused past the reader's limit,
    // so that every file written reads back.
    plan.palette = palette_to_nbt(data.palette);
    std::uint64_t cost = kRootCost + tree_cost(plan.palette);
    const auto too_large = [] {
        return std::unexpected(fail("schematic is too large to convert safely"));
    };
    for (std::uint32_t state : data.blocks) {
        if (!plan.written(state)) continue;
        ++plan.placed;
        cost += kBlockElementCost;
        if (cost > nbt::kMaxTreeBytes) return too_large();
    }
    for (const auto& [index, entity] : plan.entity_at) {
        if (index < data.blocks.size() && plan.written(data.blocks[index]))
            cost += kNbtEntryCost + tree_cost(entity->nbt);
    }
    plan.entities.reserve(data.entities.size());
    for (const SchematicEntity& entity : data.entities) {
        plan.entities.emplace_back(structure_entity_element(entity));
        cost += sizeof(nbt::Value) + tree_cost(plan.entities.back());
        if (cost > nbt::kMaxTreeBytes) break;
    }
    if (cost > nbt::kMaxTreeBytes) return too_large();
    return plan;
}

// Calls `cell(index, x, y, z, state)` for each placed cell in cell order: x fastest, then z,
// then y.
template <class F>
void for_each_placed(const SchematicData& data, const StructurePlan& plan, F&& cell) {
    std::uint32_t x = 0, y = 0, z = 0;
    for (std::size_t index = 0; index < data.blocks.size(); ++index) {
        const std::uint32_t state = data.blocks[index];
        if (plan.written(state)) cell(index, x, y, z, state);
        if (++x == data.width) {
            x = 0;
            if (++z == data.length) {
                z = 0;
                ++y;
            }
        }
    }
}

}  // namespace

CoreResult<SchematicData> read_structure_nbt(const nbt::Compound& root) {
    auto data = start_model(root);
    if (!data) return data;
    const nbt::Value* blocks_value = root.find_last("blocks");
    if (const nbt::List* blocks = blocks_value != nullptr ? blocks_value->list() : nullptr) {
        const std::vector<nbt::Value>* values = blocks->values();
        for (std::size_t i = 0; i < blocks->size(); ++i) {
            // A packed List holds numbers, so its first element is already not a compound.
            auto block = compound_field(values != nullptr ? &(*values)[i] : nullptr, "block");
            if (!block) return std::unexpected(block.error());
            BlockElement element;
            element.state = numeric_field((*block)->find_last("state"), "state");
            if (const nbt::List* pos = triple((*block)->find_last("pos")))
                element.pos = read_triple(*pos, kCellLabels);
            const nbt::Value* entity = (*block)->find_last("nbt");
            if (auto placed =
                    place_block(*data, element, entity != nullptr ? entity->compound() : nullptr);
                !placed)
                return std::unexpected(placed.error());
        }
    }
    finish_model(root, *data);
    return data;
}

CoreResult<SchematicData> read_structure_nbt_bytes(std::string_view raw,
                                                   const nbt::ReadLimits& limits) {
    const auto broken = [](const nbt::Error& error) {
        return std::unexpected(schematic_nbt_error("nbt", error));
    };
    // First the whole file is checked as read_tree checks it, memory counted as if built, so
    // that it fails as the tree reader fails; only the entries the model takes are built, and
    // the last "blocks" List is walked again once the size and palette are known.
    nbt::Cursor cursor(raw, limits);
    if (auto name = cursor.enter_root(); !name) return broken(name.error());
    nbt::Compound root;
    std::optional<std::size_t> blocks_at;
    for (;;) {
        auto head = cursor.next_raw_entry();
        if (!head) return broken(head.error());
        if (!*head) break;
        const nbt::Kind kind = (*head)->kind;
        const std::string_view name = (*head)->name;
        if (auto charged = cursor.charge(sizeof(nbt::Entry) + (*head)->name_size); !charged)
            return broken(charged.error());
        if (name == "size" || name == "palette" || name == "entities" || name == "DataVersion") {
            auto value = cursor.read_value(kind);
            if (!value) return broken(value.error());
            root.add(std::string(name), std::move(*value));
            continue;
        }
        if (name == "blocks") {
            blocks_at = kind == nbt::Kind::List ? std::optional(cursor.offset()) : std::nullopt;
            if (auto checked = check_blocks(cursor, kind); !checked) return broken(checked.error());
            continue;
        }
        if (auto checked = cursor.check_value(kind); !checked) return broken(checked.error());
    }

    auto data = start_model(root);
    if (!data) return data;
    if (blocks_at) {
        if (auto placed = stream_blocks(raw, *blocks_at, limits.max_list_length, *data); !placed)
            return std::unexpected(placed.error());
    }
    finish_model(root, *data);
    return data;
}

CoreResult<nbt::Compound> write_structure_nbt(const SchematicData& data) {
    auto plan = plan_structure(data);
    if (!plan) return std::unexpected(plan.error());
    std::vector<nbt::Value> blocks;
    blocks.reserve(plan->placed);
    for_each_placed(
        data, *plan,
        [&](std::size_t index, std::uint32_t x, std::uint32_t y, std::uint32_t z,
            std::uint32_t state) {
            nbt::Compound block;
            block.entries.reserve(3);
            block.add("pos", int_triple(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                        static_cast<std::int32_t>(z)));
            block.add("state", static_cast<std::int32_t>(state));
            if (auto entity = plan->entity_at.find(index); entity != plan->entity_at.end())
                block.add("nbt", entity->second->nbt);
            blocks.emplace_back(std::move(block));
        });

    nbt::Compound root;
    root.add("DataVersion", data.data_version);
    root.add("size", int_triple(static_cast<std::int32_t>(data.width),
                                static_cast<std::int32_t>(data.height),
                                static_cast<std::int32_t>(data.length)));
    root.add("palette", std::move(plan->palette));
    root.add("blocks", nbt::List{nbt::Kind::Compound, std::move(blocks)});
    root.add("entities", nbt::List{nbt::Kind::Compound, std::move(plan->entities)});
    return root;
}

CoreResult<std::string> write_structure_nbt_bytes(const SchematicData& data) {
    auto plan = plan_structure(data);
    if (!plan) return std::unexpected(plan.error());
    const auto failed = [](const std::string& error) {
        return std::unexpected(schematic_encode_error("nbt", error));
    };
    // The bytes write_tree gives for write_structure_nbt's tree, with each block element
    // written in place: the root is level 1, "blocks" level 2, its compounds level 3.
    nbt::Encoder encoder;
    encoder.out.reserve(256 + plan->placed * kPlainElementBytes);
    if (auto ok = encoder.begin_root(""); !ok) return failed(ok.error());
    if (auto ok = encoder.entry("DataVersion", data.data_version, 1); !ok)
        return failed(ok.error());
    if (auto ok = encoder.entry("size",
                                int_triple(static_cast<std::int32_t>(data.width),
                                           static_cast<std::int32_t>(data.height),
                                           static_cast<std::int32_t>(data.length)),
                                1);
        !ok)
        return failed(ok.error());
    if (auto ok = encoder.entry("palette", std::move(plan->palette), 1); !ok)
        return failed(ok.error());
    if (auto ok = encoder.entry_head(nbt::Kind::List, "blocks"); !ok) return failed(ok.error());
    if (auto ok = encoder.list_head(nbt::Kind::Compound, plan->placed, 2); !ok)
        return failed(ok.error());

    static constexpr std::string_view kNbtHead{"\x0A\x00\x03nbt", 6};
    std::array<char, kPlainElementBytes - 1> element{};
    std::copy(kPosHead.begin(), kPosHead.end(), element.begin());
    std::copy(kStateHead.begin(), kStateHead.end(), element.begin() + kStateAt);
    const auto put = [&](std::size_t at, std::uint32_t bits) {
        for (int k = 0; k < 4; ++k)
            element[at + static_cast<std::size_t>(k)] = static_cast<char>(bits >> (24 - 8 * k));
    };
    std::optional<std::string> failure;
    for_each_placed(data, *plan,
                    [&](std::size_t index, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                        std::uint32_t state) {
                        if (failure) return;
                        put(11, x);
                        put(15, y);
                        put(19, z);
                        put(31, state);
                        encoder.out.append(element.data(), element.size());
                        if (auto entity = plan->entity_at.find(index);
                            entity != plan->entity_at.end()) {
                            encoder.out += kNbtHead;
                            if (auto ok = encoder.compound(entity->second->nbt, 4); !ok)
                                failure = ok.error();
                        }
                        encoder.end();
                    });
    if (failure) return failed(*failure);

    if (auto ok =
            encoder.entry("entities", nbt::List{nbt::Kind::Compound, std::move(plan->entities)}, 1);
        !ok)
        return failed(ok.error());
    encoder.end();
    return std::move(encoder.out);
}

}  // namespace vexora
