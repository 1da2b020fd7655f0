#pragma once
// The loader kinds of the Forge family and the one error of their installer, its Maven
// metadata and its processors. The error reaches users by its debug rendering (the launch's
// "the launcher process failed: {}", the version lists' "forge repo: {}"), so variant and
// field names are part of what users see.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "mossbell/base/maven.hpp"
#include "mossbell/moj/error.hpp"

namespace mossbell {

enum class ForgeLoaderKind : std::uint8_t { Forge = 0, NeoForge = 1 };

// How a processor ended: its exit code, or the signal that ended it (the code is then not
// the process's own).
struct ProcessorStatus {
    int code = 0;
    std::optional<int> signal;
};

// What a processor left behind when it failed: both streams whole, as captured. Only the
// rendering bounds them.
struct ProcessorOutput {
    ProcessorStatus status;
    std::string stdout_bytes;
    std::string stderr_bytes;
};

struct ForgeError {
    struct LatestVersionNotFound {
        std::string game_version;
        bool stable = false;
    };
    struct InstallerNotFound {
        std::string version;
    };
    struct MavenMetadataMalformed {};
    struct InstallerProfileNotFound {};
    struct InstallerProfileIncoherent {};
    struct InstallerVersionMetadataNotFound {};
    struct InstallerFileNotFound {
        std::string entry;
    };
    struct InstallerProcessorNotFound {
        Gav name;
    };
    struct InstallerProcessorMainClassNotFound {
        Gav name;
    };
    struct InstallerProcessDependencyNotFound {
        Gav name;
        Gav dependency;
    };
    struct InstallerProcessorFailed {
        Gav name;
        ProcessorOutput output;
    };
    struct InstallerProcessorCorrupted {
        Gav name;
        std::string file;
        std::array<std::uint8_t, 20> expected_sha1{};
    };
    std::variant<
        MojangError, LatestVersionNotFound, InstallerNotFound, MavenMetadataMalformed,
        InstallerProfileNotFound, InstallerProfileIncoherent, InstallerVersionMetadataNotFound,
        InstallerFileNotFound, InstallerProcessorNotFound, InstallerProcessorMainClassNotFound,
        InstallerProcessDependencyNotFound, InstallerProcessorFailed, InstallerProcessorCorrupted>
        value;

    // Mojang(Base(...)), LatestVersionNotFound { game_version: "1.20.1", stable: true },
    // InstallerProfileIncoherent. A processor's output shows as
    // Output { status: ExitStatus(3), stdout: "...", stderr: "..." } (ExitStatus(signal 9) for
    // a signal), each stream its last 64 KiB at most, cut at a character boundary and then led
    // by "...", quoted when it is UTF-8 and a bracketed list of byte values otherwise.
    std::string debug() const;
};

// A failure of the base installer's kind, as Mojang(Base(...)).
ForgeError forge_base_error(BaseError base);

}  // namespace mossbell
