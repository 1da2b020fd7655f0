#pragma once
// The detail of a schematic read from its own page on a scraped site ("abfielder",
// "minecraft-schematics"), for when the cache service is rate-limited. Pages come through the
// page cache, which keeps each one for a week.

#include <optional>
#include <string>
#include <string_view>

#include "html/node.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

// Remote "invalid schematic id" for an id that is not 1 to 120 ASCII letters, digits, "-" and
// "_" (checked first), "unknown schematic provider {}" for another provider, the page cache's
// error when the page cannot be had, "{address}: page too complex to read" past the parser's
// budget, and the non-free refusal for a paid minecraft-schematics page. Anything missing
// from a page only leaves its field as `scraped_detail_base` made it.
CoreResult<SchematicDetail> scrape_provider_detail(const platform::Endpoints& endpoints,
                                                   const std::string& provider,
                                                   const std::string& id);

// The detail before anything is read from the page: named and titled by the id, linked to the
// page, no views.
SchematicDetail scraped_detail_base(const std::string& provider, const std::string& id,
                                    const std::string& page_address);

// The text after the label in the first table row (nested tables included) whose text begins
// with it, ASCII case ignored, trimmed and without leading ":"; empty when no row does.
std::string table_row_value(html::Node page, std::string_view label);

// An uploaded full-size picture ("UploadedImages" in the path, not a "/320/" thumbnail) made
// absolute against the page; none for other pictures and for addresses that do not resolve.
std::optional<std::string> gallery_image_url(std::string_view src, std::string_view page_address);

}  // namespace vexora
