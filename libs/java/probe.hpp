#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace java {

// What a Java executable reports about itself. Both fields are absent when its output held no
// quoted version.
struct JavaProbe {
    // The text between the first pair of double quotes, exactly as printed.
    std::optional<std::string> version;
    // The major read from `version`, absent when it is no number.
    std::optional<std::uint32_t> major;

    bool operator==(const JavaProbe&) const = default;
};

// Reads the version out of what `java -version` prints: the first line holding two double
// quotes decides.
JavaProbe parse_java_version_output(std::string_view text);

// A Java that has not answered by then is taken to be broken, like one that cannot start.
inline constexpr std::chrono::milliseconds kProbeLimit{15'000};

// Runs the executable with "-version" and reads its standard error, else its standard output.
// None when it could not be started or had not ended within the limit (it is then killed).
std::optional<JavaProbe> probe_java_version(const std::filesystem::path& java);
std::optional<JavaProbe> probe_java_version(const std::filesystem::path& java,
                                            std::chrono::milliseconds limit);

}  // namespace java
