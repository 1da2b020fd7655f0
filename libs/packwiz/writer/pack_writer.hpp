#pragma once
// Writes a whole packwiz pack in memory: pack.toml, index.toml, a metafile per platform mod,
// embedded files, an icon and, when asked, unsup.toml with an optional unsup.sig. Export puts
// the list into an archive, sharing publishes it; nothing here touches the disk.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "modplatform/error/pack_error.hpp"
#include "packwiz/formats/unsup_file.hpp"
#include "packwiz/signing/signing_keys.hpp"

namespace packwiz {

enum class PackLoader { NeoForge, Forge, Fabric, Quilt };

struct PackHeader {
    std::string name;
    std::string author;
    std::string version;
    std::string minecraft;
    std::optional<std::string> loader_version;
    std::optional<std::string> unsup;  // `versions.unsup` when no unsup extensions are given
    std::optional<PackLoader> loader;
};

struct ModrinthSource {
    std::string project_id;
    std::string version_id;
    std::string url;
    std::string sha512;  // hexadecimal, as Modrinth gives it
};

struct CurseforgeSource {
    std::string sha1;  // hexadecimal, as CurseForge gives it
    std::int64_t project_id = 0;
    std::int64_t file_id = 0;
};

// No platform source: the file's bytes go into the pack.
struct EmbeddedSource {};

using PackModSource = std::variant<ModrinthSource, CurseforgeSource, EmbeddedSource>;

struct PackModOption {
    std::string description;  // left out of the metafile when empty
    bool default_on = false;
};

struct PackMod {
    std::string folder;  // in the game folder, such as "mods"; joined to `filename` with "/"
    std::string name;
    std::string filename;
    std::string side;                  // written as given
    std::string content;               // the file's bytes; read only for EmbeddedSource
    std::vector<std::string> flavors;  // unsup flavor ids; platform mods only
    std::optional<PackModOption> option;
    PackModSource source = EmbeddedSource{};
};

// A file of the pack: given to the writer and returned by it.
struct PackFileData {
    std::string path;  // relative, "/"-separated
    std::string bytes;

    friend bool operator==(const PackFileData&, const PackFileData&) = default;
};

struct UnsupSigning {
    Ed25519Seed seed{};
    std::uint64_t key_number = 0;
    SignatureForm form = SignatureForm::Ed25519;
};

struct UnsupExport {
    std::vector<PackFlavorGroup> flavor_groups;
    std::optional<UnsupSigning> signing;  // none: unsup.toml without unsup.sig
};

// The pack's files in this order: unsup.sig (signed), unsup.toml (unsup), pack.toml,
// index.toml, icon.png (icon given), then mods and other files in input order. A later item on
// a path already taken is left out. Metafile names are slugs of the file names, made unique
// within the call. Fails only with Other "serialize {what}: {}" when a TOML text cannot be
// written, returning no files. Callers must not pass other files on the writer's own paths.
modplatform::PackResult<std::vector<PackFileData>> write_packwiz_pack(
    const PackHeader& header, const std::vector<PackMod>& mods,
    const std::vector<PackFileData>& files, const std::optional<std::string>& icon,
    const std::optional<UnsupExport>& unsup);

// The metafile name of a content file: its name before the last ".", ASCII letters and digits
// lower-cased, runs of anything else as one "-", trimmed of "-"; "mod" when nothing is left.
std::string metafile_slug(std::string_view filename);

}  // namespace packwiz
