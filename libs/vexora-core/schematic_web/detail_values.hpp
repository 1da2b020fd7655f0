#pragma once
// The value rules of a createmod detail: its material list in either of the shapes the API
// sends, required mods built from bare identifiers, display names of block and mod
// identifiers, and the few HTML entities its pages escape. None fails or sends a request.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

// An integral JSON number within the signed 64-bit range as its value; 0 for a larger one, a
// number with a fraction or exponent, another type and no value at all.
std::int64_t json_int64_or_zero(const json::Value* value);

// An array of objects or strings, a text of "64x Stone" entries split at line feeds and commas,
// or a string holding a JSON array; anything else gives no materials.
std::vector<SchematicMaterial> parse_materials(const json::Value& materials);

// One record per identifier, in order: named by `block_display_name`, linked to the createmod
// site's mod page (none without a site address), no picture.
std::vector<SchematicRequiredMod> mod_details_from_ids(const platform::Endpoints& endpoints,
                                                       const std::vector<std::string>& ids);

// "create:andesite_alloy" as "Andesite Alloy": the part after the last ":", each "_"-separated
// word with its first character upper-cased (full Unicode mapping), joined by spaces.
std::string block_display_name(std::string_view id);

// Trimmed, then &amp; &#39; &#43; &quot; &lt; &gt; replaced in that order, one pass each, so
// "&amp;lt;" ends as "<". No other entity is touched.
std::string decode_html_entities(std::string_view text);

}  // namespace vexora
