#pragma once
// Fixed-size digests that JSON carries as hexadecimal text: read in either case, written lower.

#include <array>
#include <cstdint>
#include <string>

#include "json/codec.hpp"

namespace json {

template <std::size_t N>
struct HexBytes {
    std::array<std::uint8_t, N> bytes{};
    friend bool operator==(const HexBytes&, const HexBytes&) = default;

    std::string to_hex() const {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out;
        for (auto b : bytes) {
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        }
        return out;
    }
    // Exactly 2N hexadecimal digits, any case.
    static std::optional<HexBytes> from_hex(std::string_view text) {
        if (text.size() != 2 * N) return std::nullopt;
        auto val = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        HexBytes out;
        for (std::size_t i = 0; i < N; ++i) {
            int hi = val(text[2 * i]), lo = val(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.bytes[i] = static_cast<std::uint8_t>((hi << 4) | lo);
        }
        return out;
    }
};

template <std::size_t N>
struct Codec<HexBytes<N>> {
    template <class S>
    static ReadResult<void> read(S& src, HexBytes<N>& out) {
        // The texts are made only on failure: digests are read by the thousand.
        auto chars = [] { return std::to_string(2 * N); };
        if (src.peek() != Peek::String)
            return std::unexpected(
                src.invalid_type("a bytes string (" + chars() + " hex characters)"));
        auto s = src.string();
        if (!s) return std::unexpected(s.error());
        auto parsed = HexBytes<N>::from_hex(*s);
        if (!parsed)
            return std::unexpected(
                src.here("invalid bytes string (" + chars() + " hex characters)"));
        out = *parsed;
        return {};
    }
    static void write(Writer& w, const HexBytes<N>& v) { w.string(v.to_hex()); }
};

using Sha1 = HexBytes<20>;

}  // namespace json
