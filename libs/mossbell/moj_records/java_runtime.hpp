#pragma once
// The game's Java runtimes: the index of builds per platform and component (`all.json`) and
// the file manifest of one build (its directories, files with their downloads, and links).

#include <array>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "json/date_codecs.hpp"
#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/base/download.hpp"

namespace mossbell {

struct JvmMetaManifestAvailability {
    std::uint32_t group = 0;
    std::uint8_t progress = 0;
    friend bool operator==(const JvmMetaManifestAvailability&,
                           const JvmMetaManifestAvailability&) = default;
};

struct JvmMetaManifestVersion {
    std::string name;
    json::DateTime released;  // with the offset its text states
    friend bool operator==(const JvmMetaManifestVersion&, const JvmMetaManifestVersion&) = default;
};

// One build of a runtime component; of it the installer uses only `manifest`.
struct JvmMetaManifestVariant {
    JvmMetaManifestAvailability availability;
    Download manifest;
    JvmMetaManifestVersion version;
    friend bool operator==(const JvmMetaManifestVariant&, const JvmMetaManifestVariant&) = default;
};

// Platform name -> component name -> builds in document order. Every platform is read, so a
// fault under any of them fails the whole index.
using JvmMetaManifest =
    std::map<std::string, std::map<std::string, std::vector<JvmMetaManifestVariant>>>;

struct JvmManifestFileDownloads {
    Download raw;
    std::optional<Download> lzma;  // never used: files are fetched raw
    friend bool operator==(const JvmManifestFileDownloads&,
                           const JvmManifestFileDownloads&) = default;
};

struct JvmManifestFile {
    struct Directory {
        friend bool operator==(const Directory&, const Directory&) = default;
    };
    struct File {
        bool executable = false;
        JvmManifestFileDownloads downloads;
        friend bool operator==(const File&, const File&) = default;
    };
    struct Link {
        std::string target;  // kept as written
        friend bool operator==(const Link&, const Link&) = default;
    };
    std::variant<Directory, File, Link> value;
    friend bool operator==(const JvmManifestFile&, const JvmManifestFile&) = default;
};

struct JvmManifest {
    // Entry path (relative, '/'-separated, as written) -> entry. The installer refuses a path
    // that would leave the runtime's folder; the reader takes any text.
    std::map<std::string, JvmManifestFile> files;
    friend bool operator==(const JvmManifest&, const JvmManifest&) = default;
};

// Both documents use the file reader: errors name the path, what follows is not read.
json::ReadResult<JvmMetaManifest> read_jvm_meta_manifest(std::FILE* file);
json::ReadResult<JvmMetaManifest> read_jvm_meta_manifest(std::string_view text);
json::ReadResult<JvmManifest> read_jvm_manifest(std::FILE* file);
json::ReadResult<JvmManifest> read_jvm_manifest(std::string_view text);

// The first build of `component` offered for `platform`, or why there is none.
enum class RuntimeLookupError { NoPlatform, NoBuild };
std::expected<const JvmMetaManifestVariant*, RuntimeLookupError> find_runtime_build(
    const JvmMetaManifest& index, std::string_view platform, std::string_view component);

}  // namespace mossbell

template <>
struct json::Record<mossbell::JvmMetaManifestAvailability> {
    using T = mossbell::JvmMetaManifestAvailability;
    static constexpr std::string_view name = "JvmMetaManifestAvailability";
    static constexpr auto fields = std::tuple{field("group", &T::group, Presence::Required),
                                              field("progress", &T::progress, Presence::Required)};
};

template <>
struct json::Record<mossbell::JvmMetaManifestVersion> {
    using T = mossbell::JvmMetaManifestVersion;
    static constexpr std::string_view name = "JvmMetaManifestVersion";
    static constexpr auto fields =
        std::tuple{field("name", &T::name, Presence::Required),
                   field<RelaxedDate>("released", &T::released, Presence::Required)};
};

template <>
struct json::Record<mossbell::JvmMetaManifestVariant> {
    using T = mossbell::JvmMetaManifestVariant;
    static constexpr std::string_view name = "JvmMetaManifestVariant";
    static constexpr auto fields =
        std::tuple{field("availability", &T::availability, Presence::Required),
                   field("manifest", &T::manifest, Presence::Required),
                   field("version", &T::version, Presence::Required)};
};

template <>
struct json::Record<mossbell::JvmManifestFileDownloads> {
    using T = mossbell::JvmManifestFileDownloads;
    static constexpr std::string_view name = "JvmManifestFileDownloads";
    static constexpr auto fields = std::tuple{field("raw", &T::raw, Presence::Required),
                                              field("lzma", &T::lzma, Presence::Optional)};
};

template <>
struct json::Tagged<mossbell::JvmManifestFile> {
    static constexpr std::string_view tag = "type";
    static constexpr std::string_view name = "JvmManifestFile";
    static constexpr std::array<std::string_view, 3> names{"directory", "file", "link"};
    static constexpr bool whole_first = false;
    static constexpr bool strict_text = true;
};

template <>
struct json::Record<mossbell::JvmManifestFile::File> {
    using T = mossbell::JvmManifestFile::File;
    static constexpr std::string_view name = "JvmManifestFile::File";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("executable", &T::executable, Presence::Defaulted),
                   field("downloads", &T::downloads, Presence::Required)};
};

template <>
struct json::Record<mossbell::JvmManifestFile::Link> {
    using T = mossbell::JvmManifestFile::Link;
    static constexpr std::string_view name = "JvmManifestFile::Link";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{field("target", &T::target, Presence::Required)};
};

template <>
struct json::Record<mossbell::JvmManifest> {
    using T = mossbell::JvmManifest;
    static constexpr std::string_view name = "JvmManifest";
    static constexpr auto fields = std::tuple{field("files", &T::files, Presence::Required)};
};
