/*
 * Turns Java executables on disk into JavaRuntime records for the front end. Listing a managed
 * folder takes each sub-folder, searches it for bin/java, probes what it finds and hands the
 * result to the describing step, which also builds the label. File system errors are swallowed: a
 * folder that cannot be read adds nothing.
 */
#include "java/runtimes.hpp"

#include <algorithm>
#include <system_error>

#include "java/temurin.hpp"
#include "ordering/stable_sort.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

// The sub-folders of dir (links followed) in listing order. Entries that cannot be read are
// passed over; a folder that cannot be listed has none.
std::vector<fs::path> sub_folders(const fs::path& dir) {
    std::vector<fs::path> folders;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    // A failed step ends the listing but keeps the folders found so far. The iterator is closed on
    // return, before callers descend any further.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code status_error;
        if (it->is_directory(status_error)) folders.push_back(it->path());
    }
    return folders;
}

std::string_view source_word(JavaRuntimeKind kind) {
    switch (kind) {
        case JavaRuntimeKind::System:
            return "System";
        case JavaRuntimeKind::Bundled:
            return "Bundled";
        case JavaRuntimeKind::Custom:
            return "Custom";
    }
    // Reached only by a value outside the three enumerators.
    return "Custom";
}

}  // namespace

std::string runtime_label(JavaRuntimeKind kind, std::optional<std::uint32_t> major) {
    std::string label = std::string(source_word(kind)) + " Java";
    if (major) label += " " + std::to_string(*major);
    return label;
}

JavaRuntime describe_runtime(const fs::path& java, const std::optional<JavaProbe>& probe,
                             JavaRuntimeKind kind) {
    JavaRuntime runtime;
    runtime.path = utf8::lossy(platform::path_text(java));
    if (probe) {
        runtime.major = probe->major;
        runtime.version = probe->version;
    }
    runtime.kind = kind;
    // Needs the major set above; without a probe the label has no number, as in "System Java".
    runtime.label = runtime_label(kind, runtime.major);
    return runtime;
}

std::optional<fs::path> find_java_executable(const fs::path& dir, unsigned depth) {
    fs::path candidate = dir / "bin" / "java";
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
    // Stops endless descent through looping links, and keeps depth - 1 from wrapping around.
    if (depth == 0) return std::nullopt;
    for (const fs::path& folder : sub_folders(dir)) {
        if (auto found = find_java_executable(folder, depth - 1)) return found;
    }
    return std::nullopt;
}

std::vector<JavaRuntime> list_managed_runtimes(const fs::path& dir) {
    std::vector<JavaRuntime> runtimes;
    for (const fs::path& folder : sub_folders(dir)) {
        // A half-unpacked download is no runtime, even once its java is written.
        if (is_unfinished_runtime_folder(platform::path_text(folder.filename()))) continue;
        // The same depth as install_temurin_runtime uses; a smaller one here could miss a runtime
        // it had accepted and make it install again.
        const auto java = find_java_executable(folder, 4);
        if (!java) continue;
        runtimes.push_back(
            describe_runtime(*java, probe_java_version(*java), JavaRuntimeKind::Bundled));
    }
    // optional's ordering puts an absent major below every known one.
    ordering::stable_sort(
        runtimes, [](const JavaRuntime& a, const JavaRuntime& b) { return a.major > b.major; });
    return runtimes;
}

}  // namespace java
