#pragma once
// Lower-casing of display text for comparison and slugs. It covers ASCII and the Latin,
// Greek and Cyrillic letters that instance names use; other characters are kept as they are.

#include <string>
#include <string_view>

namespace vexora {

std::string unicode_lower(std::string_view text);

}  // namespace vexora
