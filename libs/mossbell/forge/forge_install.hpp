#pragma once
// The Forge-family install: the loader version a choice names, what that version is (its
// coordinate, game version, traits and id), the Mojang layer's install of it, the test that
// tells a complete install from one the loader's installer has to finish, and that run.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "mossbell/forge/forge_error.hpp"
#include "mossbell/forge/forge_records.hpp"
#include "mossbell/moj/installer.hpp"
#include "platform/endpoints.hpp"

namespace mossbell {

// Which loader version to install.
struct ForgeVersion {
    struct Stable {  // the newest stable loader version for the game version
        std::string game_version;
    };
    struct Unstable {  // the newest one, betas and alphas included
        std::string game_version;
    };
    struct Name {  // that Maven version: 47.1.82 or 1.20.1-47.1.82 (Forge), 21.1.77 (NeoForge)
        std::string version;
    };
    std::variant<Stable, Unstable, Name> value;
};

struct ForgeInstaller {
    ForgeVersion version;
    // Set up by the caller. forge_install sets its version choice to the loader's id and adds
    // one exact manifest exemption for that id; the repositories are its endpoints'
    // forge_maven and neoforge_maven.
    MojangInstaller mojang;
    ForgeLoaderKind kind = ForgeLoaderKind::Forge;
};

// Resolves the loader, installs its id through the Mojang layer, runs the loader's installer
// when that install is incomplete and installs again. Emits no event of its own: the Mojang
// layer and the installer run report to `handler`; once `stop` is requested the work ends at
// its next check. Blocks the calling thread.
std::expected<GameCommand, ForgeError> forge_install(ForgeInstaller& installer,
                                                     InstallHandler& handler,
                                                     const runtime::StopToken& stop = {});

// The steps of forge_install, each usable alone.

// The text a candidate version must start with for a game version; nothing for a NeoForge game
// version that maps to no loader line (pre-release, release candidate, snapshot, unreadable).
std::optional<std::string> forge_version_prefix(ForgeLoaderKind kind,
                                                std::string_view game_version);

// The candidate under `prefix` with the greatest key (up to four numbers before the next '-'),
// the earliest among equals; a key of all zeros never wins. `skip_unstable` leaves out texts
// ending in "-beta" or holding "-alpha" (NeoForge's stable choice).
std::optional<std::string> latest_forge_version(const std::vector<std::string>& candidates,
                                                std::string_view prefix, bool skip_unstable);

// The candidate an exact Forge name means: one equal to it, else the first one that starts with
// "name-" or whose text after its first '-' is the name or starts with "name-"; else the name.
std::string find_forge_version(const std::vector<std::string>& candidates, std::string_view name);

// Step 1: the loader's Maven version for a choice. A stable or unstable choice fetches the
// kind's metadata (its failure is returned); an exact Forge name is looked up when the metadata
// can be had; an exact NeoForge name is taken as it is.
std::expected<std::string, ForgeError> resolve_forge_version(const ForgeVersion& choice,
                                                             ForgeLoaderKind kind,
                                                             const platform::Endpoints& endpoints);

// Step 2: the coordinate, game version, repository and traits of a loader version;
// InstallerNotFound when the version cannot name an installer.
std::expected<ResolvedForgeLoader, ForgeError> resolve_forge_loader(
    ForgeLoaderKind kind, std::string_view version, const platform::Endpoints& endpoints);

// The id the loader version is installed under: id_prefix, '-', the loader version.
std::string forge_version_id(const ResolvedForgeLoader& loader);

// Why the loader's installer must run after the first install's `outcome`, with the files it
// tests below `libraries_dir`; nothing when the outcome stands as it is (a complete install, or
// a failure that is not about the loader's own files).
std::optional<ForgeInstallReason> forge_install_reason(
    const ResolvedForgeLoader& loader, std::string_view version_id,
    const std::filesystem::path& libraries_dir,
    const std::expected<GameCommand, MojangError>& outcome);

}  // namespace mossbell
