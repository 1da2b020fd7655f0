#pragma once
// A version and the versions it inherits from: loaded from the versions folder one file at a
// time (asking the handler for a file that is missing), then merged into one document.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "mossbell/moj/error.hpp"
#include "mossbell/moj/installer.hpp"
#include "mossbell/moj_records/version.hpp"

namespace mossbell {

// <versions_dir>/<id>/<id>.json, or Internal with the checked-path message for an id that is
// not a plain name.
std::expected<std::filesystem::path, BaseError> version_file(
    const std::filesystem::path& versions_dir, std::string_view id);

struct HierarchyVersion {
    std::string id;  // the name its folder and file have
    VersionMetadata metadata;
};

// The version `id` first, then each version it inherits from. A missing file is offered to
// the handler as NeedVersion once; still missing, it is VersionNotFound. A version met twice
// is HierarchyLoop; a file that does not read is Internal with the reader's message and the
// file as origin.
std::expected<std::vector<HierarchyVersion>, BaseError> load_hierarchy(
    const std::filesystem::path& versions_dir, std::string_view id, InstallHandler& handler);

struct MergedVersion {
    VersionMetadata metadata;  // id: the requested version's name; no inheritsFrom
    // The version whose folder holds the client jar: the nearest one that declares a
    // "client" download, else the requested one.
    std::string jar_version;
    // The farthest version states minecraftArguments: the game reads the older one-line
    // arguments, whatever nearer versions add in the list form.
    bool legacy_base = false;
};

// Merges a hierarchy given child first. The child's present scalars win; libraries are the
// child's, then each parent's except those whose group:artifact[:classifier] (natives-map
// libraries apart from plain ones) a nearer version already lists; argument lists run from
// the farthest parent to the child; minecraftArguments, assetIndex, assets and javaVersion
// are the nearest version's that has them; downloads and logging are merged by name, the
// nearer version winning.
MergedVersion merge_hierarchy(const std::vector<HierarchyVersion>& chain);

// The key under which two libraries are the same library: group:artifact[:classifier], and a
// mark for a library that carries natives, which is another library than its plain artifact.
std::string library_key(const VersionLibrary& library);

}  // namespace mossbell
