#pragma once
// Natives of the older libraries: which classifier carries them on this host, and unpacking
// their jars into the version's natives folder.

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mossbell/moj/error.hpp"
#include "platform/host.hpp"

namespace mossbell {

// The classifier under host.natives_key, with every "${arch}" replaced by "64" on a 64-bit
// host and "32" otherwise; nothing when the map has no entry for the host.
std::optional<std::string> natives_classifier(const std::map<std::string, std::string>& natives,
                                              const platform::HostIdentity& host);

// Extracts every file entry of the jars, except those under META-INF/, into natives_dir
// (created), later jars winning over earlier ones. The names of every jar's central directory
// are checked first: one that is absolute or climbs out fails the whole extraction before
// anything is written ("path is not relative or contains unsafe components", origin: the entry
// name). Each entry then streams toward its file, never held whole: a file already holding the
// same bytes is left alone, any other is written beside its target and renamed over it, so a
// library a running game has loaded is never changed in place.
std::expected<void, BaseError> extract_natives(const std::vector<std::filesystem::path>& jars,
                                               const std::filesystem::path& natives_dir);

}  // namespace mossbell
