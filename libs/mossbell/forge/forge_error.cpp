/*
 * Turns a ForgeError into the debug text that users see. debug() passes the variant to std::visit,
 * which picks the ForgeRender overload for the alternative held, so a new alternative needs an
 * overload here before this compiles. A processor's captured streams are shortened on the way,
 * since they may be of any length; the error itself is not changed.
 */
#include "mossbell/forge/forge_error.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string_view>

#include "utf8/utf8_text.hpp"

namespace mossbell {

namespace {

// A launch message stays readable however much a processor wrote; the error keeps it all.
constexpr std::size_t kShownStreamBytes = 64 * 1024;

std::string bool_text(bool b) { return b ? "true" : "false"; }

// A signal hides `code`: signal 9 gives ExitStatus(signal 9) whatever `code` holds.
std::string status_debug(const ProcessorStatus& status) {
    if (status.signal) return fmt::format("ExitStatus(signal {})", *status.signal);
    return fmt::format("ExitStatus({})", status.code);
}

// The stream's last bytes, starting on a character; quoted when they are UTF-8, else their
// values in brackets, as a SHA-1 shows.
std::string stream_debug(std::string_view bytes) {
    // Remembered before trimming, as the size no longer tells afterwards. 70,000 bytes lose their
    // first 4,464 and keep 65,536; a stream of exactly 65,536 is shown whole, without the leading
    // dots.
    const bool cut = bytes.size() > kShownStreamBytes;
    if (cut) {
        bytes.remove_prefix(bytes.size() - kShownStreamBytes);
        // The cut can land inside a UTF-8 character, whose trailing bytes have the form 10xxxxxx.
        // A character has at most three of them, so no more are dropped, even from binary output
        // full of such bytes.
        for (int i = 0;
             i < 3 && !bytes.empty() && (static_cast<unsigned char>(bytes.front()) & 0xC0) == 0x80;
             ++i)
            bytes.remove_prefix(1);
    }
    // One malformed sequence anywhere in the kept bytes sends all of them to the number list
    // below.
    if (utf8::is_well_formed(bytes)) return debug_quoted(cut ? "..." + std::string(bytes) : bytes);
    std::string out = cut ? "[..., " : "[";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += ", ";
        // Without the cast a byte such as 0xFF would print as -1 where char is signed; with it,
        // 255.
        out += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    return out + "]";
}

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
        return fmt::format(
            "InstallerProcessorFailed {{ name: {}, output: Output {{ status: {}, stdout: {}, "
            "stderr: {} }} }}",
            gav_debug(v.name), status_debug(v.output.status), stream_debug(v.output.stdout_bytes),
            stream_debug(v.output.stderr_bytes));
    }
    // The digest appears as 20 decimal numbers, the form stream_debug uses for bytes that are not
    // UTF-8.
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
