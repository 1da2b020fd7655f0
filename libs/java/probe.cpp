/*
 * Learns a Java's version by running it with "-version" and scanning what it prints. Both streams
 * are captured first, then parse_java_version_output looks for a quoted text in one and, failing
 * that, in the other, and major_of cuts the major out of it.
 */
#include "java/probe.hpp"

#include "java/captured_run.hpp"
#include "java/decimal.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_space.hpp"
#include "utf8/utf8_text.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

// "17.0.9" gives 17, "21-ea" gives 21, and "1.8.0_392" loses its "1." and gives 8.
std::optional<std::uint32_t> major_of(std::string_view version) {
    std::string_view t = platform::trim_unicode_space(version);
    std::string_view candidate;
    if (t.starts_with("1.")) {
        // The old numbering: 1.8.0_392 is Java 8.
        t.remove_prefix(2);
        candidate = t.substr(0, t.find_first_of("._"));
    } else {
        candidate = t.substr(0, t.find_first_of("+-._"));
    }
    return parse_u32_decimal(candidate);
}

}  // namespace

JavaProbe parse_java_version_output(std::string_view text) {
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t open = line.find('"');
        // Both quotes must be on the same line; a line with a single quote is passed over.
        const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close != std::string_view::npos) {
            const std::string_view version = line.substr(open + 1, close - open - 1);
            return JavaProbe{std::string(version), major_of(version)};
        }
        // Tested after the search, so a last line without a line break is still read.
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
}

std::optional<JavaProbe> probe_java_version(const fs::path& java) {
    return probe_java_version(java, kProbeLimit);
}

std::optional<JavaProbe> probe_java_version(const fs::path& java, std::chrono::milliseconds limit) {
    // A bare file name is a file here, not a program to look up on PATH.
    const std::string text = platform::path_text(java);
    const std::string program = text.find('/') == std::string::npos ? "./" + text : text;
    const auto output = run_captured({program, "-version"}, limit);
    if (!output) return std::nullopt;
    JavaProbe from_stderr = parse_java_version_output(utf8::lossy(output->err));
    // A quoted version whose major is unreadable still counts; standard output is consulted only
    // when standard error held no quoted version.
    if (from_stderr.version || from_stderr.major) return from_stderr;
    return parse_java_version_output(utf8::lossy(output->out));
}

}  // namespace java
