#pragma once
// Finding and checking the files a user downloaded by hand for a pack. Each call lists the
// folders afresh: nothing is watched, cached or written.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json/record.hpp"

namespace vexora {

// One file a pack expects; other keys of its JSON form are ignored.
struct ManualWant {
    std::string filename;
    std::optional<std::string> sha1;
};

// The wanted file name as given, and the path of the file found for it.
using ManualFound = std::pair<std::string, std::string>;

// For each wanted name (names equal after Unicode lower-casing count as one, the later entry
// winning) the first file across `folders` in order, not in subfolders, whose lower-cased name
// matches, that `stat` (following links) calls a regular file, and that passes the manual
// check. The path is the folder's text joined with the name; invalid UTF-8 in the name becomes
// U+FFFD. The order of the pairs is not defined.
std::vector<ManualFound> scan_manual_mods(const std::vector<std::string>& folders,
                                          const std::vector<ManualWant>& wanted);

// The manual check of one file; an absent or empty SHA-1 skips the hash test.
bool validate_manual_mod(const std::string& path, const std::optional<std::string>& sha1);

}  // namespace vexora

template <>
struct json::Record<vexora::ManualWant> {
    using T = vexora::ManualWant;
    static constexpr std::string_view name = "ManualWant";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{field("filename", &T::filename, Presence::Required),
                                              field("sha1", &T::sha1, Presence::Optional)};
};
