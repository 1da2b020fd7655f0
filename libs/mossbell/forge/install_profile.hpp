#pragma once
// The `install_profile.json` entry of a Forge or NeoForge installer jar, in its two forms: the
// modern one (variables, libraries and processor steps) and the legacy one (the loader's
// library inside the jar and its whole version JSON). The installer knows from the loader
// version which form to expect and reads the entry once in that form.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/base/maven.hpp"
#include "mossbell/moj_records/libraries.hpp"
#include "mossbell/moj_records/version.hpp"

namespace json {
class Writer;
}  // namespace json

namespace mossbell {

// One variable of `data`; the installer uses `client`, `server` must still be a text.
struct InstallDataEntry {
    std::string client;
    std::string server;
    friend bool operator==(const InstallDataEntry&, const InstallDataEntry&) = default;
};

struct InstallLibraryDownloads {
    VersionLibraryDownload artifact;
    friend bool operator==(const InstallLibraryDownloads&,
                           const InstallLibraryDownloads&) = default;
};

struct InstallLibrary {
    Gav name;
    InstallLibraryDownloads downloads;
    friend bool operator==(const InstallLibrary&, const InstallLibrary&) = default;
};

enum class InstallSide { Client, Server };

struct InstallProcessor {
    Gav jar;  // the library holding the step's program
    // None: every side. An empty list: the step never runs.
    std::optional<std::vector<InstallSide>> sides;
    std::vector<Gav> classpath;
    std::vector<std::string> args;               // templates
    std::map<std::string, std::string> outputs;  // file template -> SHA-1 template
    friend bool operator==(const InstallProcessor&, const InstallProcessor&) = default;
};

struct ModernInstallProfile {
    std::string minecraft;    // the game version the loader is for
    std::optional<Gav> path;  // a loader library that the jar carries itself
    std::string json;         // the jar entry holding the loader's version JSON
    std::vector<InstallLibrary> libraries;
    std::vector<InstallProcessor> processors;  // in the order they run
    std::map<std::string, InstallDataEntry> data;
    friend bool operator==(const ModernInstallProfile&, const ModernInstallProfile&) = default;
};

struct LegacyInstall {
    Gav path;               // where the loader's library is installed
    std::string file_path;  // the jar entry holding that library's file
    friend bool operator==(const LegacyInstall&, const LegacyInstall&) = default;
};

struct LegacyInstallProfile {
    LegacyInstall install;
    VersionMetadata version_info;
    friend bool operator==(const LegacyInstallProfile&, const LegacyInstallProfile&) = default;
};

// `data`: a map of variables, or an empty array standing for none. Any other value, or a
// member that does not read, is "data did not match any variant of untagged enum SomeOrSeq"
// at the path of `data`; why a member failed is not told.
struct InstallDataCodec {
    template <class S>
    static json::ReadResult<void> read(S& src, std::map<std::string, InstallDataEntry>& out);
    static void write(json::Writer& w, const std::map<std::string, InstallDataEntry>& v);
};

// The entry's bytes, read with the archive-entry reader: errors name the JSON path; what
// follows the document is not read.
json::ReadResult<ModernInstallProfile> deserialize_ModernInstallProfile_zip(std::string_view entry);
json::ReadResult<LegacyInstallProfile> deserialize_LegacyInstallProfile_zip(std::string_view entry);

}  // namespace mossbell

template <>
struct json::Enum<mossbell::InstallSide> {
    static constexpr std::array<std::string_view, 2> names{"client", "server"};
    static constexpr bool strict_text = true;
};

template <>
struct json::Record<mossbell::InstallDataEntry> {
    using T = mossbell::InstallDataEntry;
    static constexpr std::string_view name = "InstallDataEntry";
    static constexpr auto fields = std::tuple{field("client", &T::client, Presence::Required),
                                              field("server", &T::server, Presence::Required)};
};

template <>
struct json::Record<mossbell::InstallLibraryDownloads> {
    using T = mossbell::InstallLibraryDownloads;
    static constexpr std::string_view name = "InstallLibraryDownloads";
    static constexpr auto fields = std::tuple{field("artifact", &T::artifact, Presence::Required)};
};

template <>
struct json::Record<mossbell::InstallLibrary> {
    using T = mossbell::InstallLibrary;
    static constexpr std::string_view name = "InstallLibrary";
    static constexpr auto fields =
        std::tuple{field("name", &T::name, Presence::Required),
                   field("downloads", &T::downloads, Presence::Required)};
};

// Every value after `jar` has a default, so the array form may end after any of them.
template <>
struct json::Record<mossbell::InstallProcessor> {
    using T = mossbell::InstallProcessor;
    static constexpr std::string_view name = "InstallProcessor";
    static constexpr auto fields = std::tuple{
        field("jar", &T::jar, Presence::Required), field("sides", &T::sides, Presence::Defaulted),
        field("classpath", &T::classpath, Presence::Defaulted),
        field("args", &T::args, Presence::Defaulted),
        field("outputs", &T::outputs, Presence::Defaulted)};
};

// `libraries` and `processors` have defaults, but the required `data` after them means the
// array form must give all six values.
template <>
struct json::Record<mossbell::ModernInstallProfile> {
    using T = mossbell::ModernInstallProfile;
    static constexpr std::string_view name = "ModernInstallProfile";
    static constexpr auto fields =
        std::tuple{field("minecraft", &T::minecraft, Presence::Required),
                   field("path", &T::path, Presence::Optional),
                   field("json", &T::json, Presence::Required),
                   field("libraries", &T::libraries, Presence::Defaulted),
                   field("processors", &T::processors, Presence::Defaulted),
                   field<mossbell::InstallDataCodec>("data", &T::data, Presence::Required)};
};

template <>
struct json::Record<mossbell::LegacyInstall> {
    using T = mossbell::LegacyInstall;
    static constexpr std::string_view name = "LegacyInstall";
    static constexpr auto fields = std::tuple{field("path", &T::path, Presence::Required),
                                              field("filePath", &T::file_path, Presence::Required)};
};

template <>
struct json::Record<mossbell::LegacyInstallProfile> {
    using T = mossbell::LegacyInstallProfile;
    static constexpr std::string_view name = "LegacyInstallProfile";
    static constexpr auto fields =
        std::tuple{field("install", &T::install, Presence::Required),
                   field("versionInfo", &T::version_info, Presence::Required)};
};
