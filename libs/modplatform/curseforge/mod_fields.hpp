#pragma once
// What a search hit and a project's details take alike from a CurseForge mod.

#include <cstdint>
#include <optional>
#include <string>

#include "modplatform/records/curseforge_records.hpp"

namespace modplatform {

// The fraction cut off; negative and not-a-number give 0, 2^64 and above the largest value.
std::uint64_t curseforge_download_count(double count);
// The first author's name; empty when there is none.
std::string curseforge_first_author(curseforge::ApiMod& mod);
// The logo's address; none without a logo or an address (an empty one is kept).
std::optional<std::string> curseforge_logo_url(curseforge::ApiMod& mod);

}  // namespace modplatform
