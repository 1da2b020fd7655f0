#pragma once
// Game version texts in the order the browse views list them: newest first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modplatform {

// The numbers of a dotted version text such as 1.20.1: each segment an unsigned 32-bit decimal
// number (digits only, one leading "+" allowed); nothing as soon as one segment is not (the empty
// text, an empty segment as in 1..2, letters as in 1.20-pre1, a value above 4294967295).
std::optional<std::vector<std::uint32_t>> parse_dotted_version(std::string_view text);

// Sorts stably newest first: texts with numbers by their numbers (a longer list before its
// prefix), then the others in descending byte order; then each run of equal texts becomes one.
void sort_game_versions(std::vector<std::string>& versions);

}  // namespace modplatform
