#include "nbt/mutf8.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "utf8/utf8_text.hpp"

namespace nbt {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One UTF-8 style sequence at `i`: its code point and length, or nothing when it is cut, overlong
// or out of range. Surrogate code points are answered; the callers decide about them. NUL as
// C0 80 is the one overlong form allowed, and only when `allow_c080`.
struct Sequence {
    std::uint32_t cp = 0;
    std::size_t length = 0;
};

std::expected<Sequence, std::string> sequence_at(std::string_view bytes, std::size_t i,
                                                 bool allow_c080) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return Sequence{lead, 1};
    std::size_t length = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return std::unexpected(fmt::format("invalid byte {:#04x} at byte {}", lead, i));
    }
    if (bytes.size() - i < length)
        return std::unexpected(fmt::format("cut character at byte {}", i));
    for (std::size_t k = 1; k < length; ++k) {
        if (!is_continuation(byte(i + k)))
            return std::unexpected(fmt::format("cut character at byte {}", i));
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (allow_c080 && length == 2 && cp == 0) return Sequence{0, 2};
    if (cp < min) return std::unexpected(fmt::format("overlong character at byte {}", i));
    if (cp > 0x10FFFF) return std::unexpected(fmt::format("character out of range at byte {}", i));
    return Sequence{cp, length};
}

bool is_high_surrogate(std::uint32_t cp) { return cp >= 0xD800 && cp <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t cp) { return cp >= 0xDC00 && cp <= 0xDFFF; }

// Bytes below 0x80 are the same in both encodings; names and most strings are all such bytes.
bool is_ascii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::expected<std::string, std::string> decode_mutf8(std::string_view bytes) {
    if (is_ascii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto seq = sequence_at(bytes, i, true);
        if (!seq) return std::unexpected("invalid modified UTF-8: " + seq.error());
        if (is_high_surrogate(seq->cp) && seq->length == 3) {
            const std::size_t next = i + 3;
            if (next < bytes.size()) {
                const auto low = sequence_at(bytes, next, false);
                if (low && low->length == 3 && is_low_surrogate(low->cp)) {
                    utf8::append(out, 0x10000 + ((seq->cp - 0xD800) << 10) + (low->cp - 0xDC00));
                    i = next + 3;
                    continue;
                }
            }
            return std::unexpected(
                fmt::format("invalid modified UTF-8: lone surrogate at byte {}", i));
        }
        if (is_high_surrogate(seq->cp) || is_low_surrogate(seq->cp)) {
            return std::unexpected(
                fmt::format("invalid modified UTF-8: lone surrogate at byte {}", i));
        }
        utf8::append(out, seq->cp);
        i += seq->length;
    }
    return out;
}

std::expected<std::string, std::string> encode_mutf8(std::string_view text) {
    if (text.size() <= kMaxStringBytes && is_ascii(text) &&
        text.find('\0') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto seq = sequence_at(text, i, false);
        if (!seq) return std::unexpected("text is not UTF-8: " + seq.error());
        if (is_high_surrogate(seq->cp) || is_low_surrogate(seq->cp)) {
            return std::unexpected(fmt::format("text is not UTF-8: surrogate at byte {}", i));
        }
        if (seq->cp == 0) {
            out += "\xC0\x80";
        } else if (seq->cp >= 0x10000) {
            const std::uint32_t v = seq->cp - 0x10000;
            utf8::append(out, 0xD800 + (v >> 10));
            utf8::append(out, 0xDC00 + (v & 0x3FF));
        } else {
            out.append(text.substr(i, seq->length));
        }
        i += seq->length;
    }
    if (out.size() > kMaxStringBytes) {
        return std::unexpected(fmt::format("string encodes to {} bytes, over the format's {}",
                                           out.size(), kMaxStringBytes));
    }
    return out;
}

}  // namespace nbt
