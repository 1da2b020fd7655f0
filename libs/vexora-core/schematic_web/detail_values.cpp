/*
 * Turns loosely shaped JSON and text into the records a schematic detail is built from.
 * `parse_materials` picks a route by JSON kind: an array goes element by element through
 * `material_of`, while a string is split into entries unless it holds JSON itself. Counts that
 * cannot be read become 0 and array elements without a name are left out, so bad input shortens or
 * blanks a result and is not reported. `block_display_name` serves both materials and required
 * mods. Nothing is kept between calls, so the functions can be called in any order.
 */
#include "vexora-core/schematic_web/detail_values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/unicode_case.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/schematic_web/createmod_values.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_start(std::string_view text) {
    while (const std::size_t n = platform::unicode_space_length(text, 0)) text.remove_prefix(n);
    return text;
}

// The whole text as a signed 64-bit integer; 0 when it does not read as one.
std::int64_t integer_or_zero(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // `from_chars` stops at the first character it cannot use, so the `ptr == end` test is what
    // turns "1.5" into 0 and not 1. A number too large for 64 bits sets `ec` and gives 0 as well.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// An explicit name wins; the block id only supplies one when there is none, so an object with just
// "block_id" set to "minecraft:oak_log" and a "count" of 3 becomes "Oak Log", 3. With neither, the
// element gives no material.
std::optional<SchematicMaterial> material_of(const json::Value& element) {
    static constexpr std::array<std::string_view, 2> kNameKeys{"name", "Name"};
    std::optional<std::string> block_id;
    const json::Value* count = nullptr;
    // Fields are looked up on objects only. For any other element `count` stays null, which
    // `json_int64_or_zero` reads as 0.
    if (element.kind() == json::Value::Kind::Object) {
        const json::Value* id = element.find("block_id");
        if (id != nullptr && id->kind() == json::Value::Kind::String) block_id = id->as_string();
        count = element.find("count");
    }
    std::optional<std::string> name = json_text_field(element, kNameKeys);
    if (!name && block_id) name = block_display_name(*block_id);
    if (!name) return std::nullopt;
    return SchematicMaterial{std::move(*name), json_int64_or_zero(count), std::move(block_id)};
}

std::vector<SchematicMaterial> materials_of_array(const json::Value& array) {
    std::vector<SchematicMaterial> materials;
    for (const json::Value& element : array.items()) {
        if (auto material = material_of(element)) materials.push_back(std::move(*material));
    }
    return materials;
}

// "64x Stone", "12 x Oak Planks", "Glass": a leading count, then the name.
SchematicMaterial material_of_entry(std::string_view entry) {
    // `entry` must not be empty, since `front()` reads its first byte; `materials_of_text` skips
    // empty entries before calling.
    if (!is_ascii_digit(entry.front()))
        return SchematicMaterial{std::string(entry), 0, std::nullopt};
    // Dots are taken into the run so that "1.5x Stone" loses its whole number from the name; the
    // count itself is then 0, because "1.5" is not an integer.
    std::size_t run = 0;
    while (run < entry.size() && (is_ascii_digit(entry[run]) || entry[run] == '.')) ++run;
    const std::int64_t count = integer_or_zero(entry.substr(0, run));
    std::string_view name = trim_start(entry.substr(run));
    // For "12 x Oak Planks" the run is "12", the trimmed rest "x Oak Planks", and one pass removes
    // the "x". The space that follows ends the loop, and the final trim leaves "Oak Planks".
    for (;;) {
        if (name.starts_with('x') || name.starts_with('X')) {
            name.remove_prefix(1);
        } else if (name.starts_with("\u00d7")) {
            name.remove_prefix(std::string_view("\u00d7").size());
        } else {
            break;
        }
    }
    return SchematicMaterial{std::string(platform::trim_unicode_space(name)), count, std::nullopt};
}

std::vector<SchematicMaterial> materials_of_text(std::string_view text) {
    std::vector<SchematicMaterial> materials;
    while (!text.empty()) {
        const std::size_t cut = text.find_first_of("\n,");
        const std::string_view entry = platform::trim_unicode_space(text.substr(0, cut));
        if (!entry.empty()) materials.push_back(material_of_entry(entry));
        if (cut == std::string_view::npos) break;
        // Steps over the separator too. "64x Stone, 2x Glass" is cut at 9, leaving " 2x Glass",
        // whose leading space is trimmed on the next pass.
        text.remove_prefix(cut + 1);
    }
    return materials;
}

std::vector<SchematicMaterial> materials_of_string(std::string_view text) {
    const std::string_view trimmed = platform::trim_unicode_space(text);
    // Text that opens like JSON but does not parse falls through to the entry splitter. Text that
    // parses as something other than an array gives an empty list.
    if (trimmed.starts_with('{') || trimmed.starts_with('[')) {
        if (auto value = json::parse_value(trimmed)) {
            if (value->kind() == json::Value::Kind::Array) return materials_of_array(*value);
            return {};
        }
    }
    return materials_of_text(trimmed);
}

// The byte length of the UTF-8 character that starts the text (1 for a stray byte).
std::size_t first_character_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A sequence cut short at the end of the text would otherwise report more bytes than there
    // are, and the caller's `substr(first)` would throw.
    return std::min(length, text.size());
}

// `from` must not be empty, or the search would never move forward. The scan resumes behind each
// match in the source text, so inserted text is not searched again: "&amp;amp;" becomes "&amp;" in
// one pass.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    // Still 0 only when nothing matched, because a match moves `start` past at least one byte; the
    // text is then left as it is.
    if (start == 0) return;
    out.append(text, start);
    text = std::move(out);
}

}  // namespace

std::int64_t json_int64_or_zero(const json::Value* value) {
    if (value == nullptr) return 0;
    switch (value->kind()) {
        case json::Value::Kind::Signed:
            return value->as_signed();
        case json::Value::Kind::Unsigned:
            // Compared while still unsigned, so 9223372036854775808 gives 0 and does not turn
            // negative in the cast.
            return value->as_unsigned() <= static_cast<std::uint64_t>(INT64_MAX)
                       ? static_cast<std::int64_t>(value->as_unsigned())
                       : 0;
        default:
            return 0;
    }
}

std::vector<SchematicMaterial> parse_materials(const json::Value& materials) {
    switch (materials.kind()) {
        case json::Value::Kind::Array:
            return materials_of_array(materials);
        case json::Value::Kind::String:
            return materials_of_string(materials.as_string());
        default:
            return {};
    }
}

std::vector<SchematicRequiredMod> mod_details_from_ids(const platform::Endpoints& endpoints,
                                                       const std::vector<std::string>& ids) {
    std::vector<SchematicRequiredMod> mods;
    mods.reserve(ids.size());
    for (const std::string& id : ids) {
        mods.push_back(SchematicRequiredMod{id, block_display_name(id), std::nullopt,
                                            createmod_mod_link(endpoints, id)});
    }
    return mods;
}

std::string block_display_name(std::string_view id) {
    if (const std::size_t colon = id.rfind(':'); colon != std::string_view::npos)
        id.remove_prefix(colon + 1);
    std::string name;
    for (;;) {
        const std::size_t cut = id.find('_');
        const std::string_view part = id.substr(0, cut);
        // An empty part adds no letters but its separator still adds a space, so "oak__planks"
        // keeps two spaces between the words. The check also protects `first_character_length`,
        // which reads the first byte.
        if (!part.empty()) {
            const std::size_t first = first_character_length(part);
            name += platform::unicode_full_upper(part.substr(0, first));
            name += part.substr(first);
        }
        if (cut == std::string_view::npos) break;
        name += ' ';
        id.remove_prefix(cut + 1);
    }
    return name;
}

std::string decode_html_entities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
        {"&amp;", "&"},
        {"&#39;", "'"},
        {"&#43;", "+"},
        {"&quot;", "\""},
        {"&lt;", "<"},
        {"&gt;", ">"},
    }};
    // Trimming comes before decoding, so the entities are replaced in text whose outer spaces are
    // already gone.
    std::string decoded(platform::trim_unicode_space(text));
    for (const auto& [entity, character] : kEntities) replace_all(decoded, entity, character);
    return decoded;
}

}  // namespace vexora
