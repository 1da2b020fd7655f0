#pragma once
// gzip made with zlib: one member, deflated at level 6, behind a fixed header so that the same
// input always gives the same bytes.

#include <expected>
#include <string>
#include <string_view>

namespace nbt {

// The header 1F 8B 08 00 00 00 00 00 00 FF (no flags, no time, no extra flags, system unknown),
// the deflated bytes, then the CRC-32 and the length modulo 2^32, both little-endian.
std::expected<std::string, std::string> gzip(std::string_view bytes);

}  // namespace nbt
