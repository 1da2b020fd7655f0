/*
 * Converts single fields of a CurseForge mod; the two text helpers move the value out of the mod,
 * so call each once per mod.
 */
#include "modplatform/curseforge/mod_fields.hpp"

#include <cmath>
#include <limits>

namespace modplatform {

std::uint64_t curseforge_download_count(double count) {
    // The range checks must precede the cast, because converting a NaN or out-of-range double to
    // an integer is undefined. 1234.9 becomes 1234.
    if (std::isnan(count) || count <= 0) return 0;
    // 2^64 exactly; every double below it converts without overflow.
    constexpr double kLimit = 18446744073709551616.0;
    if (count >= kLimit) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(count);
}

std::string curseforge_first_author(curseforge::ApiMod& mod) {
    if (mod.authors.empty()) return {};
    return std::move(mod.authors.front().name);
}

std::optional<std::string> curseforge_logo_url(curseforge::ApiMod& mod) {
    if (!mod.logo) return std::nullopt;
    return std::move(mod.logo->url);
}

}  // namespace modplatform
