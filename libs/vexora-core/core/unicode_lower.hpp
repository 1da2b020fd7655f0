#pragma once
// Unicode case mapping of text for comparison, slugs and display names: the full mappings
// (one character may become several, as capital I with dot above does), with the final
// sigma rule. Invalid UTF-8 becomes U+FFFD.

#include <string>
#include <string_view>

namespace vexora {

std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

}  // namespace vexora
