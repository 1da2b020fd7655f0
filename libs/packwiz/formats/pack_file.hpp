#pragma once
// pack.toml, the root file of a packwiz pack: its name, version label, the index file's place
// and digest, and the game and loader versions. Read by the installer and the pack inspection,
// written by the pack writer.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "packwiz/toml/toml_error.hpp"

namespace packwiz {

struct PackIndex {
    std::string file;  // relative to the folder of pack.toml, '/'-separated
    std::string hash_format;
    std::string hash;

    friend bool operator==(const PackIndex&, const PackIndex&) = default;
};

// Absent: not declared by the pack.
struct Versions {
    std::optional<std::string> minecraft;
    std::optional<std::string> neoforge;
    std::optional<std::string> forge;
    std::optional<std::string> fabric;
    std::optional<std::string> quilt;
    std::optional<std::string> unsup;

    friend bool operator==(const Versions&, const Versions&) = default;
};

struct Pack {
    std::string name;
    std::string author;
    std::string version;
    std::string pack_format;  // kept, never checked
    PackIndex index;
    Versions versions;

    friend bool operator==(const Pack&, const Pack&) = default;
};

// What the pack writer puts into `pack_format`.
inline constexpr std::string_view kPackFormat = "packwiz:1.1.0";

// The Pack of a whole pack.toml text, or the reader's error. Touches nothing else.
std::expected<Pack, TomlError> parse_pack_toml(std::string_view text);

// The text of pack.toml for `pack`, exactly as given: name, author, version, pack-format,
// [index] file, hash-format, hash, then [versions] with minecraft always (empty when absent)
// and each other version only when present. The error is the TOML writer's message.
std::expected<std::string, std::string> write_pack_toml(const Pack& pack);

}  // namespace packwiz

template <>
struct json::Record<packwiz::PackIndex> {
    using T = packwiz::PackIndex;
    static constexpr std::string_view name = "PackIndex";
    static constexpr auto fields =
        std::tuple{field("file", &T::file, Presence::Required),
                   field("hash-format", &T::hash_format), field("hash", &T::hash)};
};

template <>
struct json::Record<packwiz::Versions> {
    using T = packwiz::Versions;
    static constexpr std::string_view name = "Versions";
    static constexpr auto fields =
        std::tuple{field("minecraft", &T::minecraft), field("neoforge", &T::neoforge),
                   field("forge", &T::forge),         field("fabric", &T::fabric),
                   field("quilt", &T::quilt),         field("unsup", &T::unsup)};
};

template <>
struct json::Record<packwiz::Pack> {
    using T = packwiz::Pack;
    static constexpr std::string_view name = "Pack";
    static constexpr auto fields = std::tuple{field("name", &T::name, Presence::Required),
                                              field("author", &T::author),
                                              field("version", &T::version),
                                              field("pack-format", &T::pack_format),
                                              field("index", &T::index, Presence::Required),
                                              field("versions", &T::versions)};
};
