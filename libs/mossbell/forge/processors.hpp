#pragma once
// The processor phase of a modern Forge-family install: the profile's data entries and a few
// fixed values become variables, and every processor meant for the client runs as a Java
// process whose arguments are filled from them, its output files optionally checked against
// their SHA-1 afterwards.

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "mossbell/base/maven.hpp"
#include "mossbell/forge/forge_error.hpp"
#include "mossbell/forge/install_profile.hpp"
#include "mossbell/forge/installer_jar.hpp"
#include "mossbell/moj/installer.hpp"

namespace mossbell {

// A variable's value: a coordinate (its file under the libraries folder), a literal text, or
// a file path.
using ProcessorVariable = std::variant<Gav, std::string, std::filesystem::path>;
using ProcessorVariables = std::unordered_map<std::string, ProcessorVariable>;

// The library map of an installer run: coordinate text -> the file placed for it.
using InstallerLibraries = std::unordered_map<std::string, std::filesystem::path>;

// The argument with its variables filled in, or nothing when it cannot be: "[g:a:v]" is that
// coordinate's file under `libraries_dir`; otherwise "{NAME}" is a variable, '...' is taken as
// written and a backslash escapes the next character. Nothing for an unknown name, an invalid
// bracketed coordinate or a final lone backslash.
std::optional<std::string> substitute_processor_arg(std::string_view text,
                                                    const ProcessorVariables& variables,
                                                    const std::filesystem::path& libraries_dir);

// The jar manifest's "Main-Class: " value, or nothing when the jar has no manifest or no such
// line. A jar that cannot be opened or read as a zip is the base internal error, origin the
// jar's path; a manifest past platform::kDefaultBodyLimit bytes, the bound of documents read
// into memory, is "the entry exceeds the limit of {} bytes", origin "entry:
// META-INF/MANIFEST.MF, from: {jar path}".
std::expected<std::optional<std::string>, ForgeError> read_jar_main_class(
    const std::filesystem::path& jar);

struct ProcessorPhase {
    const InstallerJar& installer;
    std::filesystem::path installer_dir;
    std::filesystem::path libraries_dir;  // canonical
    std::filesystem::path client_jar;
    std::string game_version;
    const InstallerLibraries& libraries;
    const std::map<std::string, InstallDataEntry>& data;
    const std::vector<InstallProcessor>& processors;
    std::filesystem::path java;
    char classpath_separator = ':';
    bool check_outputs = false;
    InstallHandler& handler;
};

// The data entries (files among them extracted below the installer folder) and the fixed
// SIDE, MINECRAFT_JAR, MINECRAFT_VERSION, INSTALLER and LIBRARY_DIR, which win over data
// entries of the same name.
std::expected<ProcessorVariables, ForgeError> build_processor_variables(
    const ProcessorPhase& phase);

// Runs the client's processors one after another, each reported by a RunProcessor event
// first; the first failure ends the phase.
std::expected<void, ForgeError> run_processor_phase(const ProcessorPhase& phase);

}  // namespace mossbell
