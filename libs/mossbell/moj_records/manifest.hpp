#pragma once
// The game's list of all its versions (`version_manifest_v2.json`): each version's id, kind,
// dates and the download of its version JSON, and the ids of the newest release and snapshot.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/date_codecs.hpp"
#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/base/download.hpp"
#include "mossbell/moj_records/version.hpp"

namespace mossbell {

struct MojangManifestLatest {
    std::string release;
    std::string snapshot;
    friend bool operator==(const MojangManifestLatest&, const MojangManifestLatest&) = default;
};

struct MojangManifestVersion {
    std::string id;
    VersionType type = VersionType::Release;
    json::DateTime time;
    json::DateTime release_time;
    std::optional<std::uint32_t> compliance_level;
    Download download;  // of the version JSON; its keys stand among the entry's own
    friend bool operator==(const MojangManifestVersion&, const MojangManifestVersion&) = default;
};

struct MojangManifest {
    MojangManifestLatest latest;
    std::vector<MojangManifestVersion> versions;  // in file order
    friend bool operator==(const MojangManifest&, const MojangManifest&) = default;
};

// The stored manifest, by the file reader: errors name the path, what follows is not read.
json::ReadResult<MojangManifest> read_mojang_manifest(std::FILE* file);
json::ReadResult<MojangManifest> read_mojang_manifest(std::string_view text);

// The entry of a version id, or nullptr.
const MojangManifestVersion* find_manifest_version(const MojangManifest& manifest,
                                                   std::string_view id);

}  // namespace mossbell

template <>
struct json::Record<mossbell::MojangManifestLatest> {
    using T = mossbell::MojangManifestLatest;
    static constexpr std::string_view name = "MojangManifestLatest";
    static constexpr auto fields = std::tuple{field("release", &T::release, Presence::Required),
                                              field("snapshot", &T::snapshot, Presence::Required)};
};

template <>
struct json::Record<mossbell::MojangManifestVersion> {
    using T = mossbell::MojangManifestVersion;
    static constexpr std::string_view name = "MojangManifestVersion";
    static constexpr bool object_only = true;
    static constexpr auto flatten = &T::download;
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required), field("type", &T::type, Presence::Required),
        field<RelaxedDate>("time", &T::time, Presence::Required),
        field<RelaxedDate>("releaseTime", &T::release_time, Presence::Required),
        field("complianceLevel", &T::compliance_level, Presence::Optional)};
};

template <>
struct json::Record<mossbell::MojangManifest> {
    using T = mossbell::MojangManifest;
    static constexpr std::string_view name = "MojangManifest";
    static constexpr auto fields = std::tuple{field("latest", &T::latest, Presence::Required),
                                              field("versions", &T::versions, Presence::Required)};
};
