#pragma once
// A .pw.toml metafile: one content file of a packwiz pack that the pack does not carry, with
// where it is downloaded from, its digest, its platform identity and its optional-content flags.
// Read by the installer and the pack inspection, written by the pack writer.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "packwiz/toml/toml_error.hpp"

namespace packwiz {

struct Download {
    std::optional<std::string> url;  // used as written
    std::string hash_format;
    std::string hash;                 // hexadecimal
    std::optional<std::string> mode;  // kept, never acted on

    friend bool operator==(const Download&, const Download&) = default;
};

struct ModrinthUpdate {
    std::string mod_id;
    std::string version;  // empty: no version

    friend bool operator==(const ModrinthUpdate&, const ModrinthUpdate&) = default;
};

struct CurseforgeUpdate {
    std::int64_t project_id = 0;
    std::int64_t file_id = 0;  // 0: no download location

    friend bool operator==(const CurseforgeUpdate&, const CurseforgeUpdate&) = default;
};

struct Update {
    std::optional<ModrinthUpdate> modrinth;
    std::optional<CurseforgeUpdate> curseforge;

    friend bool operator==(const Update&, const Update&) = default;
};

struct ModOption {
    bool optional = false;
    bool default_ = false;  // the key `default`
    std::optional<std::string> description;

    friend bool operator==(const ModOption&, const ModOption&) = default;
};

struct MetaFile {
    std::string name;
    std::string filename;
    std::string side = "both";  // free text
    Download download;
    std::optional<Update> update;
    std::optional<ModOption> option;

    friend bool operator==(const MetaFile&, const MetaFile&) = default;
};

// The MetaFile of a whole metafile text, or the reader's error. Touches nothing else.
std::expected<MetaFile, TomlError> parse_metafile(std::string_view text);

// The text of a metafile for `meta`: name, filename, side; [download] with url when present,
// hash-format, hash, mode when present; [update.modrinth] (mod-id, version) and
// [update.curseforge] (project-id, file-id) when present, without an [update] header; [option]
// when present with optional, default only when true, description only when present and not
// empty. The error is the TOML writer's message.
std::expected<std::string, std::string> write_metafile_toml(const MetaFile& meta);

}  // namespace packwiz

template <>
struct json::Record<packwiz::Download> {
    using T = packwiz::Download;
    static constexpr std::string_view name = "Download";
    static constexpr auto fields =
        std::tuple{field("url", &T::url), field("hash-format", &T::hash_format),
                   field("hash", &T::hash), field("mode", &T::mode)};
};

template <>
struct json::Record<packwiz::ModrinthUpdate> {
    using T = packwiz::ModrinthUpdate;
    static constexpr std::string_view name = "ModrinthUpdate";
    static constexpr auto fields =
        std::tuple{field("mod-id", &T::mod_id, Presence::Required), field("version", &T::version)};
};

template <>
struct json::Record<packwiz::CurseforgeUpdate> {
    using T = packwiz::CurseforgeUpdate;
    static constexpr std::string_view name = "CurseforgeUpdate";
    static constexpr auto fields =
        std::tuple{field("project-id", &T::project_id), field("file-id", &T::file_id)};
};

template <>
struct json::Record<packwiz::Update> {
    using T = packwiz::Update;
    static constexpr std::string_view name = "Update";
    static constexpr auto fields =
        std::tuple{field("modrinth", &T::modrinth), field("curseforge", &T::curseforge)};
};

template <>
struct json::Record<packwiz::ModOption> {
    using T = packwiz::ModOption;
    static constexpr std::string_view name = "ModOption";
    static constexpr auto fields =
        std::tuple{field("optional", &T::optional), field("default", &T::default_),
                   field("description", &T::description)};
};

template <>
struct json::Record<packwiz::MetaFile> {
    using T = packwiz::MetaFile;
    static constexpr std::string_view name = "MetaFile";
    static constexpr auto fields = std::tuple{field("name", &T::name, Presence::Required),
                                              field("filename", &T::filename, Presence::Required),
                                              field("side", &T::side),
                                              field("download", &T::download, Presence::Required),
                                              field("update", &T::update),
                                              field("option", &T::option)};
};
