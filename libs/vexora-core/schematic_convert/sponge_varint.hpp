#pragma once
// The Sponge block data: one unsigned LEB128 value per cell (7 bits a byte, low group first, the
// high bit announcing another byte).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Exactly `count` values, at most 5 bytes each; bytes after the last value are ignored. Fails with
// "invalid Sponge block varint" or "Sponge block data contains {} blocks, expected {}", and once
// every value is read, with "Sponge block data references an invalid palette entry" when one is
// not below `palette_size`. Values are held in 32 bits: a 35-bit value never passes that check.
CoreResult<std::vector<std::uint32_t>> decode_block_varints(std::span<const std::int8_t> bytes,
                                                            std::size_t count,
                                                            std::uint64_t palette_size);

// Appends `value` in as many bytes as it needs.
void append_block_varint(std::vector<std::int8_t>& out, std::uint32_t value);

}  // namespace vexora
