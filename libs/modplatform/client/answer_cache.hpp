#pragma once
// The platforms' answer caches: one file per entry, the key followed by the cache's suffix
// (".v2.json" for Modrinth, ".v1.json" for CurseForge), directly in the cache folder. Entries
// never expire; a missing or unreadable one counts as absent. Keys come from callers and may
// come from the front end, so a key that is not one plain file-name component is never used.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace modplatform {

inline constexpr std::string_view kModrinthCacheSuffix = ".v2.json";
inline constexpr std::string_view kCurseforgeCacheSuffix = ".v1.json";

// The entry's whole content; nothing when it is missing or unreadable, or the key is not plain.
std::optional<std::string> read_cache_entry(const std::filesystem::path& dir, std::string_view key,
                                            std::string_view suffix);

// Creates the folder and replaces the entry through a temporary file beside it, so that no
// reader meets half an entry. Best effort: failures are ignored, a lost entry is fetched again.
void write_cache_entry(const std::filesystem::path& dir, std::string_view key,
                       std::string_view suffix, std::string_view text);

}  // namespace modplatform
