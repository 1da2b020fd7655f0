#pragma once
// What every fuzz target shares: its entry point, its input as text, and a check that ends the
// run as a crash (which the fuzzer keeps as a finding) when a property of a parser fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property failed: %s\n", property);
    std::abort();
}

}  // namespace fuzz
