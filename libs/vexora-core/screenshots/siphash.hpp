#pragma once
// SipHash with c compression and d finalisation rounds over a byte string.

#include <cstdint>
#include <string_view>

namespace vexora {

std::uint64_t siphash(int c, int d, std::uint64_t k0, std::uint64_t k1, std::string_view bytes);

inline std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) {
    return siphash(1, 3, k0, k1, bytes);
}

}  // namespace vexora
