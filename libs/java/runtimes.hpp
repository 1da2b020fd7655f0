#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "java/probe.hpp"
#include "json/record.hpp"

namespace java {

enum class JavaRuntimeKind { System, Bundled, Custom };

// One Java runtime as the front end sees it.
struct JavaRuntime {
    std::string path;  // the Java executable, not its folder; unreadable bytes become U+FFFD
    std::optional<std::uint32_t> major;
    std::optional<std::string> version;
    JavaRuntimeKind kind = JavaRuntimeKind::Bundled;
    std::string label;

    bool operator==(const JavaRuntime&) const = default;
};

// "Bundled Java 17", or "Bundled Java" when the major is unknown; likewise "System" and
// "Custom".
std::string runtime_label(JavaRuntimeKind kind, std::optional<std::uint32_t> major);

// The record of an executable of the given kind, from its probe (none when it could not be run).
JavaRuntime describe_runtime(const std::filesystem::path& java,
                             const std::optional<JavaProbe>& probe, JavaRuntimeKind kind);

// The first `bin/java` file at most `depth` folder levels below `dir` (links followed),
// searched in the order the folders are listed.
std::optional<std::filesystem::path> find_java_executable(const std::filesystem::path& dir,
                                                          unsigned depth);

// Every direct sub-folder of `dir` holding a Java executable, probed one after another and
// sorted by major, highest first, unknown majors last, equal majors in listing order. A folder
// that cannot be listed has none; the Temurin installer's unfinished folders are passed over.
std::vector<JavaRuntime> list_managed_runtimes(const std::filesystem::path& dir);

}  // namespace java

template <>
struct json::Enum<java::JavaRuntimeKind> {
    static constexpr std::array<std::string_view, 3> names{"system", "bundled", "custom"};
};

template <>
struct json::Record<java::JavaRuntime> {
    using T = java::JavaRuntime;
    static constexpr std::string_view name = "JavaRuntime";
    static constexpr auto fields = std::tuple{
        field("path", &T::path, Presence::Required), field("major", &T::major, Presence::Optional),
        field("version", &T::version, Presence::Optional),
        field("kind", &T::kind, Presence::Required), field("label", &T::label, Presence::Required)};
};
