#pragma once
// The events the loader installers add to the installer's one event stream, numbered after the
// base and Mojang ones: the Forge family's 41 to 48, the Fabric family's 49 and 50.

#include <cstdint>
#include <optional>
#include <string>

#include "mossbell/base/maven.hpp"

namespace mossbell {

// Why a Forge-family installer is run; reported by its first event.
enum class ForgeInstallReason : std::uint8_t {
    MissingVersion = 0,       // no version metadata for the loader's id
    MissingForgeLibrary = 1,  // the net.minecraftforge:forge library was not found
    MissingClientExtra = 2,
    MissingClientSrg = 3,
    MissingPatchedClient = 4,  // the loader's client jar, or NeoForge's patched client
    MissingUniversal = 5,
};

struct LoaderEvents {
    // The first thing an installer run reports.
    struct Installing {
        static constexpr std::uint8_t number = 41;
        ForgeInstallReason reason = ForgeInstallReason::MissingVersion;
    };
    // Before the installer jar is fetched; `version` is the loader coordinate's version.
    struct FetchInstaller {
        static constexpr std::uint8_t number = 42;
        std::string version;
    };
    // The installer jar is downloaded, verified and opened.
    struct FetchedInstaller {
        static constexpr std::uint8_t number = 43;
        std::string version;
    };
    // Before the plain game version is installed for the loader.
    struct InstallingGame {
        static constexpr std::uint8_t number = 44;
    };
    // Modern profiles: before and after the profile's libraries are placed.
    struct FetchLibraries {
        static constexpr std::uint8_t number = 45;
    };
    struct FetchedLibraries {
        static constexpr std::uint8_t number = 46;
    };
    // Before each processor runs.
    struct RunProcessor {
        static constexpr std::uint8_t number = 47;
        Gav name;
        std::optional<std::string> task;
    };
    // After the loader's version JSON is written.
    struct Installed {
        static constexpr std::uint8_t number = 48;
    };
    // A Fabric-family loader profile is about to be fetched, and has been fetched and written.
    struct FetchLoader {
        static constexpr std::uint8_t number = 49;
        std::string game_version;
        std::string loader_version;
    };
    struct FetchedLoader {
        static constexpr std::uint8_t number = 50;
        std::string game_version;
        std::string loader_version;
    };
};

}  // namespace mossbell
