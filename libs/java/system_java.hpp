#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "java/probe.hpp"

namespace java {

// Where the system's own Javas are looked for.
struct SystemJavaPlaces {
    std::optional<std::string> java_home;  // JAVA_HOME; unset or empty is none
    std::optional<std::string> path;       // PATH, folders separated by ':'
    std::filesystem::path jvm_root = "/usr/lib/jvm";

    // JAVA_HOME and PATH of the launcher's environment and the distribution's Java folder.
    static SystemJavaPlaces from_environment();
};

struct SystemJava {
    std::filesystem::path path;
    JavaProbe probe;
};

// In this order, each executable once (by its canonical path): $JAVA_HOME/bin/java, every
// `java` on PATH, then <jvm root>/*/bin/java by folder name.
std::vector<std::filesystem::path> system_java_candidates(const SystemJavaPlaces& places);
std::vector<std::filesystem::path> system_java_candidates();

// The system Java as an instance's Java status shows it: $JAVA_HOME/bin/java when that is a file
// (links followed), else `java` in the first absolute PATH folder that has it as a file. Only
// looks; an executable bit is not required, so a broken one is still shown.
std::optional<std::filesystem::path> find_system_java(const SystemJavaPlaces& places);

// The first candidate whose probed major equals the requirement, else the one with the lowest
// major above it (the first of equals); none when no candidate reports a major that fits.
std::optional<SystemJava> choose_system_java(std::uint32_t required_major,
                                             const std::vector<std::filesystem::path>& candidates);
std::optional<SystemJava> choose_system_java(std::uint32_t required_major);

}  // namespace java
