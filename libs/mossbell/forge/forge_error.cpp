#include "mossbell/forge/forge_error.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace mossbell {

namespace {

std::string bool_text(bool b) { return b ? "true" : "false"; }

struct ForgeRender {
    std::string operator()(const MojangError& v) const {
        return fmt::format("Mojang({})", v.debug());
    }
    std::string operator()(const ForgeError::LatestVersionNotFound& v) const {
        return fmt::format("LatestVersionNotFound {{ game_version: {}, stable: {} }}",
                           debug_quoted(v.game_version), bool_text(v.stable));
    }
    std::string operator()(const ForgeError::InstallerNotFound& v) const {
        return fmt::format("InstallerNotFound {{ version: {} }}", debug_quoted(v.version));
    }
    std::string operator()(const ForgeError::MavenMetadataMalformed&) const {
        return "MavenMetadataMalformed";
    }
    std::string operator()(const ForgeError::InstallerProfileNotFound&) const {
        return "InstallerProfileNotFound";
    }
    std::string operator()(const ForgeError::InstallerProfileIncoherent&) const {
        return "InstallerProfileIncoherent";
    }
    std::string operator()(const ForgeError::InstallerVersionMetadataNotFound&) const {
        return "InstallerVersionMetadataNotFound";
    }
    std::string operator()(const ForgeError::InstallerFileNotFound& v) const {
        return fmt::format("InstallerFileNotFound {{ entry: {} }}", debug_quoted(v.entry));
    }
    std::string operator()(const ForgeError::InstallerProcessorNotFound& v) const {
        return fmt::format("InstallerProcessorNotFound {{ name: {} }}", gav_debug(v.name));
    }
    std::string operator()(const ForgeError::InstallerProcessorMainClassNotFound& v) const {
        return fmt::format("InstallerProcessorMainClassNotFound {{ name: {} }}", gav_debug(v.name));
    }
    std::string operator()(const ForgeError::InstallerProcessDependencyNotFound& v) const {
        return fmt::format("InstallerProcessDependencyNotFound {{ name: {}, dependency: {} }}",
                           gav_debug(v.name), gav_debug(v.dependency));
    }
    std::string operator()(const ForgeError::InstallerProcessorFailed& v) const {
        // The streams are shown as captured; debug_quoted escapes what would break the line.
        return fmt::format(
            "InstallerProcessorFailed {{ name: {}, output: Output {{ status: {}, stdout: {}, "
            "stderr: {} }} }}",
            gav_debug(v.name), v.output.exit_code, debug_quoted(v.output.stdout_bytes),
            debug_quoted(v.output.stderr_bytes));
    }
    std::string operator()(const ForgeError::InstallerProcessorCorrupted& v) const {
        return fmt::format(
            "InstallerProcessorCorrupted {{ name: {}, file: {}, expected_sha1: [{}] }}",
            gav_debug(v.name), debug_quoted(v.file), fmt::join(v.expected_sha1, ", "));
    }
};

}  // namespace

std::string ForgeError::debug() const { return std::visit(ForgeRender{}, value); }

ForgeError forge_base_error(BaseError base) { return ForgeError{MojangError{std::move(base)}}; }

}  // namespace mossbell
