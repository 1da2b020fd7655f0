#pragma once
// The game version installer: its settings, the events it reports, the handler it reports to
// and the command it answers. mojang_install drives the whole job on the calling thread:
// hierarchy, client, logging, libraries, assets and Java are resolved into one download batch,
// which runs at most 40 transfers at a time; then the Java runtime is finished, the natives
// unpacked and the command line built.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mossbell/moj/error.hpp"
#include "mossbell/moj/loader_events.hpp"
#include "mossbell/moj_records/rules.hpp"
#include "platform/endpoints.hpp"
#include "platform/host.hpp"
#include "runtime/stop.hpp"
#include "uuid/uuid.hpp"

namespace mossbell {

// Which game version the Mojang layer installs.
struct MojangVersion {
    struct Release {};   // the manifest's latest release
    struct Snapshot {};  // the manifest's latest snapshot
    struct Name {
        std::string id;  // taken as it is, without asking the manifest
    };
    std::variant<Release, Snapshot, Name> value;
};

// A version whose metadata file is never compared with the version manifest (a loader's own
// version JSON, which the manifest does not know or knows otherwise).
struct ExemptEntry {
    struct All {};
    struct Exact {
        std::string id;
    };
    struct Pattern {
        Regex regex;  // searched for in the id, not anchored
    };
    std::variant<All, Exact, Pattern> value;

    static ExemptEntry all() { return {All{}}; }
    static ExemptEntry exact(std::string id) { return {Exact{std::move(id)}}; }
    // Fails with RE2's description of a pattern that does not compile.
    static std::expected<ExemptEntry, std::string> pattern(std::string source);

    bool matches(std::string_view id) const;
};

// How the Java that runs the game is found.
struct JvmPolicy {
    struct Static {
        std::filesystem::path path;  // checked by running it with -version
    };
    struct System {};            // a Java installed on the system
    struct Mojang {};            // Mojang's runtime component for the version, in the JVM folder
    struct SystemThenMojang {};  // a system Java, else Mojang's runtime
    struct MojangThenSystem {};  // Mojang's runtime, else a system Java
    std::variant<Static, System, Mojang, SystemThenMojang, MojangThenSystem> value;
};

struct Resolution {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

struct BaseInstaller {
    std::filesystem::path versions_dir;
    std::filesystem::path assets_dir;
    std::filesystem::path libraries_dir;
    std::filesystem::path jvm_dir;
    std::filesystem::path bin_dir;   // natives, one folder per version
    std::filesystem::path game_dir;  // the game's working directory
    std::string launcher_name;
    std::string launcher_version;
    JvmPolicy jvm_policy;
    std::string auth_username;
    uuid::Uuid auth_uuid;
    std::string auth_access_token;  // empty for an offline player
    std::string auth_type;          // "msa", or empty for an offline player
    std::string auth_xuid;
    std::optional<Resolution> resolution;
    platform::Endpoints endpoints;
    platform::HostIdentity host;  // what rules, natives and the class path are made for
};

struct MojangInstaller {
    BaseInstaller base;
    MojangVersion version;
    std::vector<ExemptEntry> manifest_exempt;
    // Also compare an existing library file's SHA-1; by default its size alone decides.
    bool strict_libraries_check = false;
};

// Default settings for `version`: launcher "VexoraLauncher" 0.9.2, Java MojangThenSystem, an
// account with empty texts and a nil UUID, no resolution, the build's endpoints and this
// machine's identity. The six folders are left empty: the caller names them (the launch from the
// data folder's functions, vexora-core/core/data_dir.hpp).
MojangInstaller new_base_installer(std::string version);

// The command that starts the game: Java, then jvm_args, main_class, game_args, run in
// working_dir.
struct GameCommand {
    std::filesystem::path java;
    std::filesystem::path working_dir;
    std::string main_class;
    std::vector<std::string> jvm_args;
    std::vector<std::string> game_args;
    friend bool operator==(const GameCommand&, const GameCommand&) = default;
};

// What the installer reports while it works. Each kind has a fixed number (0 to 40; the
// loader installers' own kinds, in LoaderEvents, continue from 41), which `discriminant()`
// answers. Every layer hands the events of the layers below on unchanged.
struct InstallEvent {
    // The hierarchy of `root_version` starts loading.
    struct LoadHierarchy {
        static constexpr std::uint8_t number = 0;
        std::string root_version;
    };
    // One version's metadata file is about to be opened ("Loading {}").
    struct LoadVersion {
        static constexpr std::uint8_t number = 1;
        std::string version;
        std::filesystem::path file;
    };
    // The metadata file of a version is missing. A handler that puts it in place sets `retry`,
    // and the file is opened once more; otherwise the install fails with VersionNotFound.
    struct NeedVersion {
        static constexpr std::uint8_t number = 2;
        std::string version;
        std::filesystem::path file;
        bool retry = false;
    };
    struct LoadedVersion {
        static constexpr std::uint8_t number = 3;
        std::string version;
        std::filesystem::path file;
    };
    // Every version of the hierarchy is loaded, the requested one first.
    struct LoadedHierarchy {
        static constexpr std::uint8_t number = 4;
        std::vector<std::string> versions;
    };
    struct LoadClient {
        static constexpr std::uint8_t number = 5;
    };
    struct LoadedClient {
        static constexpr std::uint8_t number = 6;
        std::filesystem::path file;
    };
    struct LoadLogger {
        static constexpr std::uint8_t number = 7;
        std::string id;
    };
    struct LoadedLogger {
        static constexpr std::uint8_t number = 8;
        std::string id;
    };
    // "Resolving libraries"
    struct LoadLibraries {
        static constexpr std::uint8_t number = 9;
    };
    struct LoadedLibraries {
        static constexpr std::uint8_t number = 10;
        std::uint32_t count = 0;  // libraries that apply on this host
    };
    // "Resolving assets"
    struct LoadAssets {
        static constexpr std::uint8_t number = 11;
        std::string id;
    };
    struct LoadedAssets {
        static constexpr std::uint8_t number = 12;
        std::string id;
        std::uint32_t count = 0;  // objects in the index
    };
    // "Preparing Java {}"
    struct LoadJvm {
        static constexpr std::uint8_t number = 13;
        std::uint32_t major_version = 0;
    };
    struct LoadedJvm {
        static constexpr std::uint8_t number = 14;
        std::filesystem::path file;
        std::uint32_t major_version = 0;
    };
    // The batch of everything missing starts.
    struct DownloadResources {
        static constexpr std::uint8_t number = 28;
        std::uint32_t count = 0;
    };
    // "Downloading {}/{} files"
    struct DownloadProgress {
        static constexpr std::uint8_t number = 29;
        std::uint32_t count = 0;
        std::uint32_t total_count = 0;
        std::uint64_t size = 0;
        std::uint64_t total_size = 0;
    };
    struct DownloadedResources {
        static constexpr std::uint8_t number = 30;
    };
    // "Extracted native binaries"
    struct ExtractedBinaries {
        static constexpr std::uint8_t number = 31;
        std::filesystem::path dir;
    };
    // The Mojang layer fetches a version's metadata from the manifest ("Fetching {}").
    struct FetchVersion {
        static constexpr std::uint8_t number = 36;
        std::string version;
    };
    struct FetchedVersion {
        static constexpr std::uint8_t number = 37;
        std::string version;
    };
    // The manifest could not be fetched; `cached` tells whether the last stored copy serves.
    struct ManifestUnavailable {
        static constexpr std::uint8_t number = 38;
        std::string message;
        bool cached = false;
    };

    std::variant<LoadHierarchy, LoadVersion, NeedVersion, LoadedVersion, LoadedHierarchy,
                 LoadClient, LoadedClient, LoadLogger, LoadedLogger, LoadLibraries, LoadedLibraries,
                 LoadAssets, LoadedAssets, LoadJvm, LoadedJvm, DownloadResources, DownloadProgress,
                 DownloadedResources, ExtractedBinaries, FetchVersion, FetchedVersion,
                 ManifestUnavailable, LoaderEvents::Installing, LoaderEvents::FetchInstaller,
                 LoaderEvents::FetchedInstaller, LoaderEvents::InstallingGame,
                 LoaderEvents::FetchLibraries, LoaderEvents::FetchedLibraries,
                 LoaderEvents::RunProcessor, LoaderEvents::Installed, LoaderEvents::FetchLoader,
                 LoaderEvents::FetchedLoader>
        value;

    std::uint8_t discriminant() const;
};

// Receives the events of an install, on the installing thread. A handler may change the event
// it is given (NeedVersion's retry).
class InstallHandler {
public:
    virtual ~InstallHandler() = default;
    virtual void on_event(InstallEvent& event) = 0;
};

// Installs the version the installer names with its parents, libraries, assets, logging
// configuration, client and Java, fetching metadata through the version manifest where it is
// missing or stale, and answers the command that starts the game. A version that is missing
// while the manifest could not be fetched (and no stored copy serves) fails with
// ManifestUnavailable, not VersionNotFound, unless it is exempt. Blocks the calling thread.
// Once `stop` is requested the install ends at its next check.
std::expected<GameCommand, MojangError> mojang_install(MojangInstaller& installer,
                                                       InstallHandler& handler,
                                                       const runtime::StopToken& stop = {});

}  // namespace mossbell
