/*
 * Finds Javas that the launcher did not install, by two separate routes over the same
 * SystemJavaPlaces. One gathers executables from JAVA_HOME, PATH and the jvm root, then probes
 * them in that order to pick one for a required major. The other only looks for a file and probes
 * nothing, so its answer may differ from the pick.
 */
#include "java/system_java.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/file_info.hpp"
#include "platform/path_text.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied, because a later change to the environment may invalidate the pointer. A variable set
    // to nothing comes back as an empty string, not as none.
    return std::string(value);
}

bool is_executable_file(const fs::path& file) {
    std::error_code error;
    // Links are followed, so a java that is a link to a regular file counts.
    return fs::is_regular_file(file, error) && platform::may_execute(file);
}

// Collects executables in order, dropping any that resolves to one already taken.
class Candidates {
public:
    void offer(const fs::path& file) {
        if (!is_executable_file(file)) return;
        std::error_code error;
        const fs::path real = fs::canonical(file, error);
        // The resolved path is only the key; the path as offered is what gets listed. If
        // /usr/bin/java leads to /usr/lib/jvm/a/bin/java, the PATH entry is kept and the later jvm
        // root entry dropped.
        if (error || !seen_.insert(real).second) return;
        files_.push_back(file);
    }
    // Empties the collection, so it is called last.
    std::vector<fs::path> take() { return std::move(files_); }

private:
    std::set<fs::path> seen_;
    std::vector<fs::path> files_;
};

}  // namespace

SystemJavaPlaces SystemJavaPlaces::from_environment() {
    SystemJavaPlaces places;
    places.java_home = environment("JAVA_HOME");
    places.path = environment("PATH");
    return places;
}

std::vector<fs::path> system_java_candidates(const SystemJavaPlaces& places) {
    Candidates candidates;
    // An empty value would otherwise give the relative path bin/java.
    if (places.java_home && !places.java_home->empty()) {
        candidates.offer(platform::path_from_text(*places.java_home) / "bin" / "java");
    }
    if (places.path) {
        std::string_view rest = *places.path;
        while (true) {
            // "/a::/b" yields "/a", "" and "/b"; the empty entry is not absolute and is passed
            // over.
            const std::size_t colon = rest.find(':');
            const fs::path folder = platform::path_from_text(rest.substr(0, colon));
            // A relative entry would name a Java in whatever folder the launcher runs in.
            if (folder.is_absolute()) candidates.offer(folder / "java");
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    std::vector<fs::path> installations;
    std::error_code error;
    fs::directory_iterator it(places.jvm_root, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        installations.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It goes by text:
    // "java-11" comes before "java-8".
    std::ranges::sort(installations, {},
                      [](const fs::path& p) { return platform::path_text(p.filename()); });
    for (const fs::path& installation : installations) {
        candidates.offer(installation / "bin" / "java");
    }
    return candidates.take();
}

std::optional<fs::path> find_system_java(const SystemJavaPlaces& places) {
    std::error_code error;
    if (places.java_home && !places.java_home->empty()) {
        fs::path java = platform::path_from_text(*places.java_home) / "bin" / "java";
        // A JAVA_HOME without this file is no failure; the search goes on to PATH.
        if (fs::is_regular_file(java, error)) return java;
    }
    if (!places.path) return std::nullopt;
    std::string_view rest = *places.path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const fs::path folder = platform::path_from_text(rest.substr(0, colon));
        // A relative entry would name a Java in whatever folder the launcher runs in.
        if (folder.is_absolute() && fs::is_regular_file(folder / "java", error)) {
            return folder / "java";
        }
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

std::vector<fs::path> system_java_candidates() {
    return system_java_candidates(SystemJavaPlaces::from_environment());
}

std::optional<SystemJava> choose_system_java(std::uint32_t required_major,
                                             const std::vector<fs::path>& candidates) {
    std::optional<SystemJava> best;
    for (const fs::path& candidate : candidates) {
        auto probe = probe_java_version(candidate);
        if (!probe || !probe->major || *probe->major < required_major) continue;
        // An exact match ends the search, so later candidates are not probed. For 17 with majors
        // 21, 18, 17, the best goes from 21 to 18 before 17 is returned.
        if (*probe->major == required_major) return SystemJava{candidate, std::move(*probe)};
        // The strict comparison keeps the earlier of two equal majors. The best one has a major,
        // since candidates without one were skipped above.
        if (!best || *probe->major < *best->probe.major) {
            best = SystemJava{candidate, std::move(*probe)};
        }
    }
    return best;
}

std::optional<SystemJava> choose_system_java(std::uint32_t required_major) {
    return choose_system_java(required_major, system_java_candidates());
}

}  // namespace java
