#pragma once
// The two records that pass between the installer's caller, the installer and its per-file
// jobs: what to install where with which choices, and one file the pack wants in the game
// folder. Both are read-only once built and are shared with the workers by reference.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "packwiz/state/manifest.hpp"

namespace packwiz {

enum class InstallSide { Client, Server, Any };

struct InstallRequest {
    std::string pack_url;                   // pack.toml: an http(s) address or a file:// URL
    std::filesystem::path game_dir;         // every pack path is relative to it
    std::filesystem::path state_path;       // the instance's packwiz.json
    std::optional<std::string> public_key;  // "ed25519 <base64>" or "signify <base64>"
    std::set<std::string> flavors;          // chosen flavor choice ids
    // Index paths of the chosen optional metafiles; none: each option's default applies, an
    // empty set: no optional metafile.
    std::optional<std::set<std::string>> optional_mods;
    bool unsup = false;        // signature, unsup.toml and flavors
    bool all_flavors = false;  // every flavored file, whatever `flavors` holds
    InstallSide side = InstallSide::Client;
    // The CurseForge file CDN base (the Endpoints value), for metafiles without a `url`.
    std::string curseforge_cdn;
};

struct PlannedFile {
    std::optional<ManagedMod> managed;  // none for plain files such as configuration
    // Relative to the game folder, '/'-separated; passes platform::check_relative_path.
    std::string path;
    std::string url;   // http(s) or file://
    std::string hash;  // as the pack gives it; may be empty
    std::string hash_format;
    bool preserve = false;  // an existing file is never replaced

    friend bool operator==(const PlannedFile&, const PlannedFile&) = default;
};

// Whether a metafile whose `side` is `metafile_side` belongs to an install for `side`: Client
// keeps "", "both" and "client", Server "", "both" and "server" (compared exactly), Any all.
bool side_keeps(InstallSide side, std::string_view metafile_side);

// The rank of a planned file when two name one path: 0 without `managed`, 1 managed without
// platform ids, 2 with a CurseForge id or a Modrinth id. A later file replaces an earlier one
// only when it ranks strictly higher.
int plan_rank(const PlannedFile& file);

}  // namespace packwiz
