/*
 * Converts block indices to and from varints, seven bits per byte with the lowest group first and
 * the high bit marking that more follow. Decoding stops after count values and ignores bytes
 * beyond them.
 */
#include "vexora-core/schematic_convert/sponge_varint.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vexora {

CoreResult<std::vector<std::uint32_t>> decode_block_varints(std::span<const std::int8_t> bytes,
                                                            std::size_t count,
                                                            std::uint64_t palette_size) {
    std::vector<std::uint32_t> values;
    // Every value takes at least one byte, so a short array cannot make this reserve large.
    values.reserve(std::min(count, bytes.size()));
    // Only noted here and reported after the loop, so short data or a malformed varint is the
    // error given first.
    bool out_of_palette = false;
    std::size_t at = 0;
    while (values.size() < count) {
        std::uint64_t value = 0;
        int shift = 0;
        for (;;) {
            if (at == bytes.size())
                return std::unexpected(CoreError::modpack(fmt::format(
                    "Sponge block data contains {} blocks, expected {}", values.size(), count)));
            const auto byte = static_cast<std::uint8_t>(bytes[at++]);
            // The bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80u) == 0) break;
            // A fifth byte that still asks for more brings shift to 35 and is refused.
            shift += 7;
            if (shift == 35)
                return std::unexpected(CoreError::modpack("invalid Sponge block varint"));
        }
        // Compared in 64 bits, before the cast below could drop high bits.
        out_of_palette = out_of_palette || value >= palette_size;
        values.push_back(static_cast<std::uint32_t>(value));
    }
    if (out_of_palette)
        return std::unexpected(
            CoreError::modpack("Sponge block data references an invalid palette entry"));
    return values;
}

void append_block_varint(std::vector<std::int8_t>& out, std::uint32_t value) {
    // Zero skips the loop and still takes one byte.
    while (value >= 0x80) {
        out.push_back(static_cast<std::int8_t>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::int8_t>(value));
}

}  // namespace vexora
