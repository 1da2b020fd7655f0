#pragma once
// The launcher's one Unicode case mapping, for comparison, sorting, slugs and display names: the
// full mappings (one character may become several, as capital I with dot above does), with the
// final sigma rule. Invalid UTF-8 becomes U+FFFD.

#include <string>
#include <string_view>

namespace platform {

std::string unicode_full_lower(std::string_view text);
std::string unicode_full_upper(std::string_view text);

}  // namespace platform
