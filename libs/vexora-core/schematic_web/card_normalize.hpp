#pragma once
// The form the front end expects of a provider's cards, whatever the answer held: the provider
// that was asked, pictures loaded through the cache service, and the provider's own formats when
// the answer named none.

#include <string_view>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

std::vector<SchematicCard> normalize_provider_cards(const platform::Endpoints& endpoints,
                                                    std::string_view provider,
                                                    std::vector<SchematicCard> cards);

// The three lists, trending then latest then highest.
SchematicHome normalize_provider_cards(const platform::Endpoints& endpoints,
                                       std::string_view provider, SchematicHome home);

}  // namespace vexora
