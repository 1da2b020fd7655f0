/*
 * Converts between a flat list of palette indices and a dense bit stream held in 64-bit words.
 * Packing and unpacking keep no shared state, so both sides must be given the same width, which
 * `packed_bits` derives from the palette size. The work is done on unsigned words, and the signed
 * form appears only at the interface.
 */
#include "vexora-core/schematic_convert/packed_states.hpp"

#include <bit>

namespace vexora {

unsigned packed_bits(std::size_t palette_size) {
    const std::size_t largest = palette_size == 0 ? 0 : palette_size - 1;
    const auto width = static_cast<unsigned>(std::bit_width(largest));
    return width < 2 ? 2U : width;
}

std::vector<std::int64_t> pack_states(std::span<const std::uint32_t> values, unsigned bits) {
    const std::uint64_t total_bits = static_cast<std::uint64_t>(values.size()) * bits;
    std::vector<std::uint64_t> words((total_bits + 63) / 64, 0);
    std::uint64_t position = 0;
    for (const std::uint32_t value : values) {
        const std::uint64_t word = position / 64;
        const unsigned offset = static_cast<unsigned>(position % 64);
        words[word] |= static_cast<std::uint64_t>(value) << offset;
        // With 5 bits, cell 12 starts at bit 60: its low 4 bits stay in this word and the fifth
        // goes to bit 0 of the next. Rounding the word count up guarantees that next word exists.
        if (offset + bits > 64)
            words[word + 1] |= static_cast<std::uint64_t>(value) >> (64 - offset);
        position += bits;
    }
    std::vector<std::int64_t> stored;
    stored.reserve(words.size());
    for (const std::uint64_t word : words) stored.push_back(std::bit_cast<std::int64_t>(word));
    return stored;
}

std::optional<std::vector<std::uint32_t>> unpack_states(std::span<const std::int64_t> words,
                                                        std::uint64_t count, unsigned bits,
                                                        std::uint64_t limit) {
    // Shifting a 64-bit value by 64 is undefined, so the full width gets its own case.
    const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    const auto word_at = [&](std::uint64_t index) -> std::uint64_t {
        return index < words.size() ? std::bit_cast<std::uint64_t>(words[index]) : 0;
    };
    std::vector<std::uint32_t> values;
    values.reserve(count);
    std::uint64_t position = 0;
    for (std::uint64_t i = 0; i < count; ++i, position += bits) {
        const std::uint64_t word = position / 64;
        const unsigned offset = static_cast<unsigned>(position % 64);
        std::uint64_t value = word_at(word) >> offset;
        if (offset + bits > 64) value |= word_at(word + 1) << (64 - offset);
        value &= mask;
        // The width can encode more than the palette holds: 5 entries take 3 bits, so 5, 6 and 7
        // are refused here.
        if (value >= limit) return std::nullopt;
        values.push_back(static_cast<std::uint32_t>(value));
    }
    return values;
}

}  // namespace vexora
