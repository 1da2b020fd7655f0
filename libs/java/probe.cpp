#include "java/probe.hpp"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "java/decimal.hpp"
#include "java/utf8_text.hpp"
#include "platform/process.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

// A Java that has not answered by then is taken to be broken; callers treat it like one
// that could not be started.
constexpr std::chrono::seconds kProbeLimit{10};

std::optional<std::uint32_t> major_of(std::string_view version) {
    std::string_view t = trim_unicode(version);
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

// A private folder for the child's two output files, removed with this object.
class CaptureDir {
public:
    CaptureDir() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) return;
        std::string pattern = (base / "vexora-java-probe-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    CaptureDir(const CaptureDir&) = delete;
    CaptureDir& operator=(const CaptureDir&) = delete;
    ~CaptureDir() {
        if (path_.empty()) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Waits for the child up to the limit; a child that overruns it is killed.
bool ended_in_time(platform::Child& child) {
    const auto deadline = std::chrono::steady_clock::now() + kProbeLimit;
    auto pause = std::chrono::milliseconds(1);
    while (!child.try_wait()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            child.kill();
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

JavaProbe parse_java_version_output(std::string_view text) {
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t open = line.find('"');
        const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close != std::string_view::npos) {
            const std::string_view version = line.substr(open + 1, close - open - 1);
            return JavaProbe{std::string(version), major_of(version)};
        }
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
}

std::optional<JavaProbe> probe_java_version(const fs::path& java) {
    CaptureDir capture;
    if (!capture.ok()) return std::nullopt;
    const fs::path out = capture.path() / "stdout";
    const fs::path err = capture.path() / "stderr";

    platform::SpawnOptions options;
    options.stdin_ = platform::Stdio::null_device();
    options.stdout_ = platform::Stdio::truncate_to(out);
    options.stderr_ = platform::Stdio::truncate_to(err);
    // A bare file name is a file here, not a program to look up on PATH.
    const std::string program =
        java.native().find('/') == std::string::npos ? "./" + java.native() : java.native();
    auto child = platform::spawn({program, "-version"}, options);
    if (!child || !ended_in_time(*child)) return std::nullopt;

    JavaProbe from_stderr = parse_java_version_output(utf8_lossy(read_file(err)));
    if (from_stderr.version || from_stderr.major) return from_stderr;
    return parse_java_version_output(utf8_lossy(read_file(out)));
}

}  // namespace java
