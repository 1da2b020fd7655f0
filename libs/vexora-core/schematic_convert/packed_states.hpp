#pragma once
// Palette indices packed into 64-bit words the way a litematic region stores its block states:
// every cell takes the same number of bits, cell i at bits i*b .. i*b+b-1 counted from the least
// significant bit of the first word, a value that runs past a word continuing in the low bits of
// the next.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vexora {

// The bits per cell for a palette of `palette_size` entries: the bit length of size - 1, but at
// least 2 (1..4 entries give 2, 5..8 give 3, 17 gives 5).
unsigned packed_bits(std::size_t palette_size);

// ceil(values * bits / 64) words. Values are not masked: each must fit in `bits`.
std::vector<std::int64_t> pack_states(std::span<const std::uint32_t> values, unsigned bits);

// Exactly `count` values. Words beyond the end of `words` count as 0, so a short array gives 0
// for the cells it does not cover; words after the last cell are ignored. None when a value is
// not below `limit`.
std::optional<std::vector<std::uint32_t>> unpack_states(std::span<const std::int64_t> words,
                                                        std::uint64_t count, unsigned bits,
                                                        std::uint64_t limit);

}  // namespace vexora
