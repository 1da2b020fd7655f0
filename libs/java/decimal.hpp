#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace java {

// An unsigned 32-bit decimal number: one leading "+" allowed, then one or more digits and
// nothing else; none for any other text or a value above 4294967295.
std::optional<std::uint32_t> parse_u32_decimal(std::string_view text);

}  // namespace java
