#pragma once
// Cards from the listing pages of the two scraped providers ("abfielder" and
// "minecraft-schematics"), and the filter that keeps only the free schematics of a
// minecraft-schematics list.

#include <string_view>
#include <vector>

#include "html/document.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

// The cards of a listing page in page order, their links made absolute on the provider's site
// address (none when that address is empty). Any other provider, a page without matching links
// and a page too complex to parse within `budget` give no cards.
std::vector<SchematicCard> scrape_listing_cards(const platform::Endpoints& endpoints,
                                                std::string_view provider, std::string_view html,
                                                const html::ParseBudget& budget = {});

// For "minecraft-schematics", the cards whose detail page could be read (through the page
// cache, seven days) and is not paid content, in their order; an unreadable page drops its
// card silently. Other providers' lists are returned unchanged.
std::vector<SchematicCard> drop_paid_listing_cards(const platform::Endpoints& endpoints,
                                                   std::string_view provider,
                                                   std::vector<SchematicCard> cards);

// The whole document's text, head and scripts included, holds "non-free", "payment" and
// "subscription" in any ASCII case. A page too complex to parse within `budget` counts as paid:
// nothing in it can show the schematic to be free.
bool is_paid_content_page(std::string_view html, const html::ParseBudget& budget = {});

}  // namespace vexora
