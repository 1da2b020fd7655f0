/*
 * Installs a Forge or NeoForge loader by trying the ordinary Mojang install first and running the
 * loader's own installer only when that attempt shows the loader is incomplete. A choice becomes a
 * Maven version, the version becomes a ResolvedForgeLoader, and that record's traits decide which
 * files are tested after a successful attempt. Control then ends with the first outcome, or goes
 * through the installer run and a second attempt whose result is final. The caller's
 * ForgeInstaller is changed on the way: its version choice is set before each attempt, and the
 * loader's id must be exempted from the manifest before the first.
 */
#include "mossbell/forge/forge_install.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <system_error>

#include "mossbell/forge/installer_run.hpp"
#include "mossbell/forge/maven_metadata.hpp"
#include "platform/path_join.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

// Besides building coordinates, the Forge group and artifact are how forge_install_reason
// recognises the loader's library in a failure. The artifact also serves NeoForge's 1.20.1 line,
// under NeoForge's group.
constexpr std::string_view kForgeGroup = "net.minecraftforge";
constexpr std::string_view kNeoForgeGroup = "net.neoforged";
constexpr std::string_view kForgeArtifact = "forge";
constexpr std::string_view kNeoForgeArtifact = "neoforge";

// Up to four version numbers, absent ones 0, compared first one first.
using Key = std::array<std::uint16_t, 4>;

// The first `max_count` '.'-separated components of `text`; nothing when fewer than
// `min_count` are there or one of those read is invalid. Later ones are not looked at.
std::optional<Key> read_components(std::string_view text, std::size_t min_count,
                                   std::size_t max_count) {
    // Absent components stay 0, so 47.1 and 47.1.0 give the same key.
    Key key{};
    std::size_t count = 0;
    // Ends at the last component or at `max_count`, whichever comes first. With limits 2 and 4,
    // 47.1.82 gives {47, 1, 82, 0}, while 47 alone is refused for having too few.
    for (std::size_t start = 0; count < max_count;) {
        const std::size_t dot = text.find('.', start);
        auto component = parse_version_component(
            text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!component) return std::nullopt;
        key[count++] = *component;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < min_count) return std::nullopt;
    return key;
}

bool contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

// The text before the first '-' (all of it when there is none).
std::string_view before_dash(std::string_view text) { return text.substr(0, text.find('-')); }

// Maps a game version to the start of its loader versions: 1.21.1 gives "21.1.", 1.21 gives
// "21.0." and 1.20.1 gives "1.20.1-". The final separator matters, since "21.1" without it would
// also match 21.10.5.
std::optional<std::string> neoforge_prefix(std::string_view game) {
    std::uint16_t major = 0, minor = 0, patch = 0;
    if (game.starts_with("1.")) {
        const std::string_view rest = game.substr(2);
        if (contains(rest, "-pre") || contains(rest, "-rc") || contains(rest, " Pre-Release "))
            return std::nullopt;
        auto numbers = read_components(rest, 1, 3);
        if (!numbers) return std::nullopt;
        major = (*numbers)[0], minor = (*numbers)[1], patch = (*numbers)[2];
    } else {
        if (contains(game, "-pre") || contains(game, "-rc") || contains(game, "-snapshot"))
            return std::nullopt;
        auto parts = parse_version_parts(game, false);
        if (!parts) return std::nullopt;
        major = parts->major, minor = parts->minor, patch = parts->patch;
    }
    // From 26 on, all three numbers of the game version are part of the prefix: 26, 1, 0 gives
    // "26.1.0.". Below that only two are, and the patch number read above is not used.
    if (major >= 26)
        return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch) +
               '.';
    if (major == 20 && minor == 1) return "1.20.1-";
    return std::to_string(major) + '.' + std::to_string(minor) + '.';
}

ForgeError installer_not_found(std::string_view version) {
    return ForgeError{ForgeError::InstallerNotFound{std::string(version)}};
}

// Works the game version out from the loader version, the reverse of neoforge_prefix. A version
// that cannot be read, or from which no coordinate can be formed, ends as InstallerNotFound.
std::expected<ResolvedForgeLoader, ForgeError> resolve_neoforge(
    std::string_view version, const platform::Endpoints& endpoints) {
    ResolvedForgeLoader loader;
    std::optional<Gav> gav;
    // NeoForge's first line, for game 1.20.1, kept Forge's artifact and its numbering.
    if (version == "47.1.82" || version.starts_with("1.20.1-")) {
        gav = gav_new(kNeoForgeGroup, kForgeArtifact, version);
        loader.game_version = "1.20.1";
        loader.client_check = ForgeClientCheck::ExtraUnderMcp;
    } else {
        auto parts = parse_version_parts(version, true);
        if (!parts) return std::unexpected(installer_not_found(version));
        gav = gav_new(kNeoForgeGroup, kNeoForgeArtifact, version);
        const auto [major, minor, patch] = *parts;
        // A final zero is left out, as game versions are written without it: 21, 0 becomes 1.21
        // and 21, 1 becomes 1.21.1, while 26, 1, 0 becomes 26.1 and 26, 1, 2 becomes 26.1.2.
        if (major >= 26) {
            loader.game_version = std::to_string(major) + '.' + std::to_string(minor);
            if (patch != 0) loader.game_version += '.' + std::to_string(patch);
        } else {
            loader.game_version = "1." + std::to_string(major);
            if (minor != 0) loader.game_version += '.' + std::to_string(minor);
        }
        // Arrays compare number by number from the left, so 21.10.36 is below the limit while
        // 21.10.37, 21.11.0 and every 26 version reach it. Testing each number by itself would
        // wrongly refuse 21.11.0.
        const bool patched =
            std::array{major, minor, patch} >= std::array<std::uint16_t, 3>{21, 10, 37};
        loader.client_check =
            patched ? ForgeClientCheck::PatchedClient : ForgeClientCheck::ExtraUnderMcp;
    }
    if (!gav) return std::unexpected(installer_not_found(version));
    loader.gav = std::move(*gav);
    loader.id_prefix = "neoforge";
    loader.repository = endpoints.neoforge_maven;
    loader.legacy_profile = false;
    loader.check_processor_outputs = true;
    return loader;
}

// Needs the full form, game version, dash, Forge number: 1.20.1-47.1.82. A bare 47.1.82 is
// InstallerNotFound here, which is why resolve_forge_version first looks a name up among the
// published versions.
std::expected<ResolvedForgeLoader, ForgeError> resolve_forge(std::string_view version,
                                                             const platform::Endpoints& endpoints) {
    const std::size_t dash = version.find('-');
    if (dash == std::string_view::npos) return std::unexpected(installer_not_found(version));
    auto gav = gav_new(kForgeGroup, kForgeArtifact, version);
    if (!gav) return std::unexpected(installer_not_found(version));

    ResolvedForgeLoader loader;
    loader.gav = std::move(*gav);
    const std::string_view game = version.substr(0, dash);
    // The repository spells this one game version with an underscore; forge_version_prefix makes
    // the opposite change when searching.
    loader.game_version = game == "1.7.10_pre4" ? "1.7.10-pre4" : std::string(game);
    // A second dash ends the number, so 1.7.10-10.13.4.1614-1.7.10 is judged by 10.13.4.1614.
    if (auto number = read_components(before_dash(version.substr(dash + 1)), 2, 4)) {
        // The limits are independent and compare the whole key. 14.23.5.2847 is the last legacy
        // profile; outputs are checked from 28.1.16 on; the file test starts at 25.0.9 and looks
        // for the extra jar in another folder from 32.0.20 on. So 47.1.82 is modern, has its
        // outputs checked and uses ExtraUnderMcp.
        loader.legacy_profile = *number <= Key{14, 23, 5, 2847};
        loader.check_processor_outputs = *number >= Key{28, 1, 16, 0};
        loader.client_check = *number < Key{25, 0, 9, 0}    ? ForgeClientCheck::NoFileTest
                              : *number < Key{32, 0, 20, 0} ? ForgeClientCheck::ExtraUnderGame
                                                            : ForgeClientCheck::ExtraUnderMcp;
    } else {
        // A number that cannot be read is no error: the loader is taken as modern, and a
        // successful first install is accepted without a file test.
        loader.legacy_profile = false;
        loader.check_processor_outputs = false;
        loader.client_check = ForgeClientCheck::NoFileTest;
    }
    loader.id_prefix = "forge";
    loader.repository = endpoints.forge_maven;
    return loader;
}

// An error while asking counts as missing.
bool present(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

// `base` joined with each component in turn; nothing when one of them is not a plain component.
std::optional<fs::path> join_all(fs::path base,
                                 std::initializer_list<std::string_view> components) {
    for (std::string_view component : components) {
        auto next = platform::checked_join(base, component);
        if (!next) return std::nullopt;
        base = std::move(*next);
    }
    return base;
}

// A component that checked_join refuses counts as a missing file, whereas classified_present
// counts a coordinate it cannot form as present.
bool present_at(const fs::path& base, std::initializer_list<std::string_view> components) {
    auto file = join_all(base, components);
    return file && present(*file);
}

// False only when the classified coordinate can be formed and its file is missing.
bool classified_present(const fs::path& libraries, const Gav& gav, std::string_view classifier) {
    auto classified = gav_with_classifier(gav, classifier);
    return !classified || present(libraries / gav_repository_path(*classified));
}

// The value of the last "--fml.mcpVersion" or "--fml.neoFormVersion" that has one.
std::optional<std::string_view> mcp_version(const std::vector<std::string>& game_args) {
    std::optional<std::string_view> found;
    // The bound guarantees that a value follows the flag, so a flag in last place is ignored. The
    // extra step skips the value, which is therefore never taken for a flag itself.
    for (std::size_t i = 0; i + 1 < game_args.size(); ++i) {
        if (game_args[i] == "--fml.mcpVersion" || game_args[i] == "--fml.neoFormVersion") {
            found = game_args[i + 1];
            ++i;
        }
    }
    return found;
}

// The files a successful install must have left; the reason named with the first one missing.
std::optional<ForgeInstallReason> missing_file(const ResolvedForgeLoader& loader,
                                               const fs::path& libraries,
                                               const GameCommand& command) {
    // The order of the tests decides which reason is reported when several files are missing.
    // Nothing is opened or hashed; a file that exists passes.
    const ForgeClientCheck check = loader.client_check;
    if (check == ForgeClientCheck::NoFileTest) return std::nullopt;
    if (check != ForgeClientCheck::PatchedClient &&
        !classified_present(libraries, loader.gav, "client"))
        return ForgeInstallReason::MissingPatchedClient;
    if (!classified_present(libraries, loader.gav, "universal"))
        return ForgeInstallReason::MissingUniversal;

    const std::string_view version = gav_version(loader.gav);
    if (check == ForgeClientCheck::PatchedClient) {
        // For 21.10.37 this is
        // net/neoforged/minecraft-client-patched/21.10.37/minecraft-client-patched-21.10.37.jar.
        // None of the srg and extra files below are asked for in this case.
        const std::string name = "minecraft-client-patched-" + std::string(version) + ".jar";
        if (!present_at(libraries, {"net", "neoforged", "minecraft-client-patched", version, name}))
            return ForgeInstallReason::MissingPatchedClient;
        return std::nullopt;
    }

    auto mcp = mcp_version(command.game_args);
    // The remaining names contain the MCP version, so without one in the game arguments the two
    // jars tested above are enough.
    if (!mcp) return std::nullopt;
    // net/minecraft/client/<folder>/client-<folder>-<suffix>
    auto client_file = [&](const std::string& folder, std::string_view suffix) {
        const std::string name = "client-" + folder + '-' + std::string(suffix);
        return present_at(libraries, {"net", "minecraft", "client", folder, name});
    };
    // Game 1.20.1 with MCP version 20230612.114412 gives the folder 1.20.1-20230612.114412 and in
    // it client-1.20.1-20230612.114412-srg.jar.
    const std::string game_mcp = loader.game_version + '-' + std::string(*mcp);
    if (!client_file(game_mcp, "srg.jar")) return ForgeInstallReason::MissingClientSrg;
    // Only the two Extra kinds get this far. Under the game folder either of two file names will
    // do; under the game-and-MCP folder there is just one.
    const bool extra = check == ForgeClientCheck::ExtraUnderMcp
                           ? client_file(game_mcp, "extra.jar")
                           : client_file(loader.game_version, "extra.jar") ||
                                 client_file(loader.game_version, "extra-stable.jar");
    if (!extra) return ForgeInstallReason::MissingClientExtra;
    return std::nullopt;
}

}  // namespace

// The dash keeps game 1.20 from matching 1.20.1-47.1.82. For Forge there is always a prefix, even
// for a game version without any loader; the search then finds no candidate.
std::optional<std::string> forge_version_prefix(ForgeLoaderKind kind,
                                                std::string_view game_version) {
    if (kind == ForgeLoaderKind::NeoForge) return neoforge_prefix(game_version);
    if (game_version == "1.7.10-pre4") return "1.7.10_pre4-";
    return std::string(game_version) + '-';
}

std::optional<std::string> latest_forge_version(const std::vector<std::string>& candidates,
                                                std::string_view prefix, bool skip_unstable) {
    // Starting from zeros and replacing only on a greater key is what lets the earliest of equals
    // win and an all-zero key lose.
    Key best{};
    const std::string* chosen = nullptr;
    for (const std::string& candidate : candidates) {
        if (!candidate.starts_with(prefix)) continue;
        if (skip_unstable && (candidate.ends_with("-beta") || contains(candidate, "-alpha")))
            continue;
        // Compared as numbers once the prefix is gone: under "21.1.", 21.1.100 gives 100 and beats
        // 21.1.77, although it sorts first as text. A suffix does not count, so 21.1.77-beta and
        // 21.1.77 are equal when betas are let in.
        auto key =
            read_components(before_dash(std::string_view(candidate).substr(prefix.size())), 1, 4);
        if (!key || *key <= best) continue;
        best = *key;
        chosen = &candidate;
    }
    if (chosen == nullptr) return std::nullopt;
    return *chosen;
}

std::string find_forge_version(const std::vector<std::string>& candidates, std::string_view name) {
    // Equality is tried on the whole list first; in a single pass an earlier candidate that only
    // starts with the name could win over the exact one.
    for (const std::string& candidate : candidates)
        if (candidate == name) return candidate;
    // With its dash, 47.1.8 does not match 1.20.1-47.1.82, while 10.13.4.1614 still finds
    // 1.7.10-10.13.4.1614-1.7.10. A bare game version such as 1.20.1 takes the first candidate
    // listed for it.
    const std::string name_dash = std::string(name) + '-';
    for (const std::string& candidate : candidates) {
        if (candidate.starts_with(name_dash)) return candidate;
        const std::size_t dash = candidate.find('-');
        if (dash == std::string::npos) continue;
        const std::string_view after = std::string_view(candidate).substr(dash + 1);
        if (after == name || after.starts_with(name_dash)) return candidate;
    }
    return std::string(name);
}

std::expected<std::string, ForgeError> resolve_forge_version(const ForgeVersion& choice,
                                                             ForgeLoaderKind kind,
                                                             const platform::Endpoints& endpoints) {
    if (const auto* name = std::get_if<ForgeVersion::Name>(&choice.value)) {
        if (kind == ForgeLoaderKind::NeoForge) return name->version;
        // An exact Forge name still names a version when the repository cannot be reached.
        auto metadata = fetch_forge_maven_metadata(kind, endpoints);
        if (!metadata) return name->version;
        return find_forge_version(version_texts(*metadata), name->version);
    }

    const bool stable = std::holds_alternative<ForgeVersion::Stable>(choice.value);
    const std::string& game = stable ? std::get<ForgeVersion::Stable>(choice.value).game_version
                                     : std::get<ForgeVersion::Unstable>(choice.value).game_version;
    // Fetched before the game version is judged, so an unreachable repository is reported as such
    // even for a game version that has no prefix.
    auto metadata = fetch_forge_maven_metadata(kind, endpoints);
    if (!metadata) return std::unexpected(std::move(metadata.error()));
    const ForgeError not_found{ForgeError::LatestVersionNotFound{game, stable}};
    auto prefix = forge_version_prefix(kind, game);
    if (!prefix) return std::unexpected(not_found);
    // Unstable texts are left out only for NeoForge. For Forge both choices select the same
    // version and differ only in the `stable` value of the error.
    auto latest = latest_forge_version(version_texts(*metadata), *prefix,
                                       stable && kind == ForgeLoaderKind::NeoForge);
    if (!latest) return std::unexpected(not_found);
    return std::move(*latest);
}

std::expected<ResolvedForgeLoader, ForgeError> resolve_forge_loader(
    ForgeLoaderKind kind, std::string_view version, const platform::Endpoints& endpoints) {
    return kind == ForgeLoaderKind::NeoForge ? resolve_neoforge(version, endpoints)
                                             : resolve_forge(version, endpoints);
}

// For example forge-1.20.1-47.1.82 or neoforge-21.1.77. forge_install_reason compares this id with
// the version a failure names, so both must be given the same text.
std::string forge_version_id(const ResolvedForgeLoader& loader) {
    return std::string(loader.id_prefix) + '-' + std::string(gav_version(loader.gav));
}

std::optional<ForgeInstallReason> forge_install_reason(
    const ResolvedForgeLoader& loader, std::string_view version_id,
    const std::filesystem::path& libraries_dir,
    const std::expected<GameCommand, MojangError>& outcome) {
    // Success alone proves little, as a version and its libraries can be in place while files made
    // by the processors are gone.
    if (outcome) return missing_file(loader, libraries_dir, *outcome);
    const auto* base = std::get_if<BaseError>(&outcome.error().value);
    if (base == nullptr) return std::nullopt;
    // Only the loader's own id counts. When another version is missing, such as the game version
    // it builds on, the failure goes back to the caller.
    if (const auto* missing = std::get_if<BaseError::VersionNotFound>(&base->value))
        return missing->version == version_id ? std::optional(ForgeInstallReason::MissingVersion)
                                              : std::nullopt;
    if (const auto* missing = std::get_if<BaseError::LibraryNotFound>(&base->value))
        if (gav_group(missing->name) == kForgeGroup &&
            gav_artifact(missing->name) == kForgeArtifact)
            return ForgeInstallReason::MissingForgeLibrary;
    return std::nullopt;
}

// On a first use the loader's version is typically unknown, so the first attempt fails with
// VersionNotFound for `id`, the installer runs for MissingVersion, and the second attempt delivers
// the command. Once everything is in place, the first attempt is the only one.
std::expected<GameCommand, ForgeError> forge_install(ForgeInstaller& installer,
                                                     InstallHandler& handler,
                                                     const runtime::StopToken& stop) {
    const platform::Endpoints& endpoints = installer.mojang.base.endpoints;
    auto version = resolve_forge_version(installer.version, installer.kind, endpoints);
    if (!version) return std::unexpected(std::move(version.error()));
    auto loader = resolve_forge_loader(installer.kind, *version, endpoints);
    if (!loader) return std::unexpected(std::move(loader.error()));
    const std::string id = forge_version_id(*loader);

    // The manifest does not know the loader's id, or knows another file under it.
    installer.mojang.manifest_exempt.push_back(ExemptEntry::exact(id));
    installer.mojang.version = MojangVersion{MojangVersion::Name{id}};
    auto first = mojang_install(installer.mojang, handler, stop);
    auto reason = forge_install_reason(*loader, id, installer.mojang.base.libraries_dir, first);
    // No reason means the first outcome stands, whether it is a command or an error the loader's
    // installer could not cure.
    if (!reason) {
        if (!first) return std::unexpected(ForgeError{std::move(first.error())});
        return std::move(*first);
    }

    if (auto run = run_forge_installer(handler, installer.mojang, *loader, id, *reason, stop); !run)
        return std::unexpected(std::move(run.error()));
    // The run leaves the game version chosen.
    installer.mojang.version = MojangVersion{MojangVersion::Name{id}};
    // The file test is not repeated, so the installer runs at most once per call and this outcome
    // is returned as it is.
    auto second = mojang_install(installer.mojang, handler, stop);
    if (!second) return std::unexpected(ForgeError{std::move(second.error())});
    return std::move(*second);
}

}  // namespace mossbell
