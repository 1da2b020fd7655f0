/*
 * Stamps cards with their provider, replaces their image addresses with those from cache_asset_url
 * and fills in missing formats; the home overload passes its three lists through the same steps.
 * Cards are taken by value and handed back, so a caller can move them in.
 */
#include "vexora-core/schematic_web/card_normalize.hpp"

#include <string>
#include <utility>

#include "vexora-core/schematic/schematic_formats.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {

std::vector<SchematicCard> normalize_provider_cards(const platform::Endpoints& endpoints,
                                                    std::string_view provider,
                                                    std::vector<SchematicCard> cards) {
    for (SchematicCard& card : cards) {
        card.provider = std::string(provider);
        if (card.featured_image)
            card.featured_image = cache_asset_url(endpoints, provider, *card.featured_image);
        // Only an empty list is filled, so formats a card brought along are kept.
        if (card.formats.empty()) card.formats = provider_native_formats(provider);
    }
    return cards;
}

SchematicHome normalize_provider_cards(const platform::Endpoints& endpoints,
                                       std::string_view provider, SchematicHome home) {
    home.trending = normalize_provider_cards(endpoints, provider, std::move(home.trending));
    home.latest = normalize_provider_cards(endpoints, provider, std::move(home.latest));
    home.highest = normalize_provider_cards(endpoints, provider, std::move(home.highest));
    return home;
}

}  // namespace vexora
