#pragma once
// The installed-pack state of an instance (packwiz.json): what the last pack install placed,
// so that the next one skips what is in place and removes what left the pack. Every pack
// installer writes this one record; content, status and launch work read it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "modplatform/error/pack_error.hpp"

namespace packwiz {

struct FileRecord {
    std::string hash;  // as the pack gives it
    std::string hash_format;

    friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

struct FileFailure {
    std::string path;  // relative to the game folder, as the pack lists it
    std::string reason;

    friend bool operator==(const FileFailure&, const FileFailure&) = default;
};

struct ManagedMod {
    std::string name;
    std::string filename;
    std::string path;      // relative to the game folder
    std::string side;      // "client", "server" or "both"
    std::string category;  // the top folder: "mods", "resourcepacks", ...
    std::optional<std::string> modrinth_id;
    std::optional<std::string> modrinth_version;
    std::string source;  // "curseforge", "modrinth" or empty
    std::optional<std::int64_t> curseforge_id;
    std::optional<std::int64_t> curseforge_file;

    friend bool operator==(const ManagedMod&, const ManagedMod&) = default;
};

// A default-built Manifest is the empty state, which a missing file means.
struct Manifest {
    std::string pack_version;
    std::string index_hash;  // SHA-256 of the pack index it was made from, lowercase hex
    std::optional<std::string> minecraft_version;
    std::optional<std::string> neoforge_version;
    bool complete = false;  // every planned file placed, no download failed
    std::vector<std::string> failed;
    std::vector<FileFailure> failures;
    std::map<std::string, FileRecord> files;  // by relative path; written in byte order
    std::vector<ManagedMod> mods;
    std::vector<std::string> optional_mods;
    std::vector<std::string> flavors;

    friend bool operator==(const Manifest&, const Manifest&) = default;
};

}  // namespace packwiz

template <>
struct json::Record<packwiz::FileRecord> {
    using T = packwiz::FileRecord;
    static constexpr std::string_view name = "FileRecord";
    static constexpr auto fields =
        std::tuple{field("hash", &T::hash, Presence::Required),
                   field("hash_format", &T::hash_format, Presence::Required)};
};

template <>
struct json::Record<packwiz::FileFailure> {
    using T = packwiz::FileFailure;
    static constexpr std::string_view name = "FileFailure";
    static constexpr auto fields = std::tuple{field("path", &T::path, Presence::Required),
                                              field("reason", &T::reason, Presence::Required)};
};

template <>
struct json::Record<packwiz::ManagedMod> {
    using T = packwiz::ManagedMod;
    static constexpr std::string_view name = "ManagedMod";
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("filename", &T::filename, Presence::Required),
        field("path", &T::path, Presence::Required),
        field("side", &T::side, Presence::Required),
        field("category", &T::category, Presence::Required),
        field("modrinth_id", &T::modrinth_id, Presence::Optional),
        field("modrinth_version", &T::modrinth_version, Presence::Optional),
        field("source", &T::source),
        field("curseforge_id", &T::curseforge_id, Presence::Optional),
        field("curseforge_file", &T::curseforge_file, Presence::Optional),
    };
};

template <>
struct json::Record<packwiz::Manifest> {
    using T = packwiz::Manifest;
    static constexpr std::string_view name = "Manifest";
    static constexpr auto fields = std::tuple{
        field("pack_version", &T::pack_version),
        field("index_hash", &T::index_hash),
        field("minecraft_version", &T::minecraft_version, Presence::Optional),
        field("neoforge_version", &T::neoforge_version, Presence::Optional),
        field("complete", &T::complete),
        field("failed", &T::failed),
        field("failures", &T::failures),
        field("files", &T::files),
        field("mods", &T::mods),
        field("optional", &T::optional_mods),
        field("flavors", &T::flavors),
    };
};

namespace packwiz {

// The state in `path`; a missing file (or folder on the way) is the empty state. A file that
// cannot be read fails with Io naming it; one that does not read as the record with Other
// "parse manifest: {reader's message}".
modplatform::PackResult<Manifest> load_manifest(const std::filesystem::path& path);
// Creates the missing folders above `path` and replaces the file atomically; a failure is Io
// naming the folder or the file.
modplatform::PackResult<void> save_manifest(const Manifest& manifest,
                                            const std::filesystem::path& path);

// The record from and to its file text (pretty, two spaces, no final line break).
modplatform::PackResult<Manifest> parse_manifest(std::string_view text);
std::string manifest_text(const Manifest& manifest);
// The compact form, for replies and the harness.
std::string manifest_compact_text(const Manifest& manifest);

}  // namespace packwiz
