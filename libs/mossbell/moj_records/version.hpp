#pragma once
// A game version's JSON document: identity and kind, dates, the version it extends, its Java,
// asset index, jars, libraries, launch templates and logging. Reading interprets nothing: ids
// that later name files are taken as text and checked by whoever builds the paths.

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/date_codecs.hpp"
#include "json/date_time.hpp"
#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/base/download.hpp"
#include "mossbell/moj_records/arguments.hpp"
#include "mossbell/moj_records/libraries.hpp"

namespace mossbell {

enum class VersionType { Release, Snapshot, OldBeta, OldAlpha };

struct VersionJavaVersion {
    std::optional<std::string> component;  // the Java runtime component
    std::uint32_t major_version = 0;
    friend bool operator==(const VersionJavaVersion&, const VersionJavaVersion&) = default;
};

struct VersionAssetIndex {
    std::string id;
    std::uint32_t total_size = 0;
    Download download;  // of the index file
    friend bool operator==(const VersionAssetIndex&, const VersionAssetIndex&) = default;
};

enum class VersionLoggingType { Log4j2Xml };

struct VersionLoggingFile {
    std::string id;  // the configuration file's name
    Download download;
    friend bool operator==(const VersionLoggingFile&, const VersionLoggingFile&) = default;
};

struct VersionLogging {
    VersionLoggingType type = VersionLoggingType::Log4j2Xml;
    std::string argument;  // a JVM argument holding "${path}"
    VersionLoggingFile file;
    friend bool operator==(const VersionLogging&, const VersionLogging&) = default;
};

struct VersionMetadata {
    std::string id;
    std::optional<VersionType> type;
    std::optional<json::DateTime> time;
    std::optional<json::DateTime> release_time;
    std::optional<std::string> inherits_from;
    std::optional<std::uint32_t> minimum_launcher_version;
    std::optional<VersionJavaVersion> java_version;
    std::optional<VersionAssetIndex> asset_index;
    std::optional<std::string> assets;
    std::optional<std::uint32_t> compliance_level;
    std::map<std::string, Download> downloads;  // "client", "server", ...
    std::vector<VersionLibrary> libraries;
    std::optional<std::string> main_class;
    std::optional<std::string> minecraft_arguments;  // the older one-line game arguments
    std::optional<VersionArguments> arguments;
    std::map<std::string, VersionLogging> logging;  // side name -> configuration
    friend bool operator==(const VersionMetadata&, const VersionMetadata&) = default;
};

// `versions/<id>/<id>.json`, read through a buffer: errors name the JSON path; what follows
// the document is not read.
json::ReadResult<VersionMetadata> deserialize_VersionMetadata_file(std::FILE* file);
// The version JSON inside an installer archive, as the entry's bytes: like the file reader.
json::ReadResult<VersionMetadata> deserialize_VersionMetadata_zip(std::string_view entry);
// A loader profile from an HTTP body: no path in errors; only white space may follow.
json::ReadResult<VersionMetadata> deserialize_VersionMetadata_body(std::string_view body);

}  // namespace mossbell

template <>
struct json::Enum<mossbell::VersionType> {
    static constexpr std::array<std::string_view, 4> names{"release", "snapshot", "old_beta",
                                                           "old_alpha"};
    static constexpr bool strict_text = true;
};

template <>
struct json::Enum<mossbell::VersionLoggingType> {
    static constexpr std::array<std::string_view, 1> names{"log4j2-xml"};
    static constexpr bool strict_text = true;
};

template <>
struct json::Record<mossbell::VersionJavaVersion> {
    using T = mossbell::VersionJavaVersion;
    static constexpr std::string_view name = "VersionJavaVersion";
    static constexpr auto fields =
        std::tuple{field("component", &T::component, Presence::Optional),
                   field("majorVersion", &T::major_version, Presence::Required)};
};

template <>
struct json::Record<mossbell::VersionAssetIndex> {
    using T = mossbell::VersionAssetIndex;
    static constexpr std::string_view name = "VersionAssetIndex";
    static constexpr bool object_only = true;
    static constexpr auto flatten = &T::download;
    static constexpr auto fields =
        std::tuple{field("id", &T::id, Presence::Required),
                   field("totalSize", &T::total_size, Presence::Required)};
};

template <>
struct json::Record<mossbell::VersionLoggingFile> {
    using T = mossbell::VersionLoggingFile;
    static constexpr std::string_view name = "VersionLoggingFile";
    static constexpr bool object_only = true;
    static constexpr auto flatten = &T::download;
    static constexpr auto fields = std::tuple{field("id", &T::id, Presence::Required)};
};

template <>
struct json::Record<mossbell::VersionLogging> {
    using T = mossbell::VersionLogging;
    static constexpr std::string_view name = "VersionLogging";
    static constexpr auto fields =
        std::tuple{field("type", &T::type), field("argument", &T::argument, Presence::Required),
                   field("file", &T::file, Presence::Required)};
};

// The writer's rule for the top level: absent values and empty collections are left out.
template <>
struct json::Record<mossbell::VersionMetadata> {
    using T = mossbell::VersionMetadata;
    using Date = json::OptionalOf<json::LenientDate>;
    static constexpr std::string_view name = "VersionMetadata";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("type", &T::type, Presence::Optional).skip_if(json::absent),
        field<Date>("time", &T::time, Presence::Optional).skip_if(json::absent),
        field<Date>("releaseTime", &T::release_time, Presence::Optional).skip_if(json::absent),
        field("inheritsFrom", &T::inherits_from, Presence::Optional).skip_if(json::absent),
        field("minimumLauncherVersion", &T::minimum_launcher_version, Presence::Optional)
            .skip_if(json::absent),
        field("javaVersion", &T::java_version, Presence::Optional).skip_if(json::absent),
        field("assetIndex", &T::asset_index, Presence::Optional).skip_if(json::absent),
        field("assets", &T::assets, Presence::Optional).skip_if(json::absent),
        field("complianceLevel", &T::compliance_level, Presence::Optional).skip_if(json::absent),
        field("downloads", &T::downloads).skip_if(json::empty),
        field("libraries", &T::libraries).skip_if(json::empty),
        field("mainClass", &T::main_class, Presence::Optional).skip_if(json::absent),
        field("minecraftArguments", &T::minecraft_arguments, Presence::Optional)
            .skip_if(json::absent),
        field("arguments", &T::arguments, Presence::Optional).skip_if(json::absent),
        field("logging", &T::logging).skip_if(json::empty),
    };
};
