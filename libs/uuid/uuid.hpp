#pragma once
// Universally unique identifiers (RFC 4122): 16 bytes, compared by value. Read from any of the
// standard text forms, written as 36 lower-case characters.

#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace uuid {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

    bool is_nil() const;
    // The version nibble (3 for name-based MD5, 4 for random).
    int version() const;
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
    std::string to_string() const;
    // The 32 digits without hyphens, lower case.
    std::string simple() const;
};

// 32 hexadecimal digits, the hyphenated 8-4-4-4-12 form, that form in braces, or after the
// prefix "urn:uuid:"; digits and prefix in either case. Anything else gives no UUID.
std::optional<Uuid> parse(std::string_view text);

// Name-based with MD5 (version 3): the digest of the namespace's 16 bytes followed by the name.
// Fails only where the crypto library refuses MD5 (a FIPS-only configuration).
std::expected<Uuid, std::string> v3(const Uuid& name_space, std::string_view name);
// Version 3 over the name's bytes alone, without a namespace in front, as the game's offline
// player ids are made.
std::expected<Uuid, std::string> v3(std::string_view name);
// Random (version 4) from the system's cryptographic generator, which can fail.
std::expected<Uuid, std::string> v4();

}  // namespace uuid
