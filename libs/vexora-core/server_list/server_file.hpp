#pragma once
// The game's server list file servers.dat: uncompressed NBT whose root compound holds the List
// `servers` of compounds, one a server.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nbt/tree.hpp"

namespace vexora {

// A larger servers.dat is not read: it comes from outside and must not take the memory.
inline constexpr std::uintmax_t kMaxServersDatSize = 16u * 1024 * 1024;

struct ServerNbt {
    std::string name;
    std::string ip;
    std::optional<std::string> icon;
    std::optional<std::int8_t> accept_textures;  // `acceptTextures`
    std::optional<std::int8_t> hidden;           // present and non-zero: not listed
    friend bool operator==(const ServerNbt&, const ServerNbt&) = default;
};

// One server of the file, with its compound as read so that a save can write it back whole.
struct ServerFileEntry {
    ServerNbt server;
    nbt::Compound compound;
};

struct ServerFile {
    std::vector<ServerFileEntry> servers;
    nbt::Compound root;  // as read, `servers` included, so that a save keeps the other tags
};

// The servers in file order, or none when the bytes do not read as a server list: gzip, not
// NBT, `servers` of another kind, a non-empty List of other elements, `name` or `ip` missing or
// not a String, `icon` not a String, a byte key of another kind or outside -128..127, or one of
// the five keys twice in an entry. Other keys are skipped; a missing `servers` is no servers.
std::optional<ServerFile> read_server_file(std::string_view bytes);

// One entry as `scan_server_file` finds it: `server` without its icon's text, which stays in the
// bytes at `icon_at` (the icon's String payload) for `icon_text` to read when it is wanted.
struct ServerSpot {
    ServerNbt server;
    std::optional<std::size_t> icon_at;
};

// The entries in file order, as `read_server_file` finds them (the same bytes refused, with the
// same limits), without building the tree or copying any icon: the list and the icon of one
// server read the whole file but take little beside its bytes.
std::optional<std::vector<ServerSpot>> scan_server_file(std::string_view bytes);

// The icon text of a spot that `scan_server_file` found in the same bytes.
std::optional<std::string> icon_text(std::string_view bytes, std::size_t icon_at);

// A row to save: `keep_icon` with no icon of its own keeps the icon of the entry it continues
// (a listed row names its icon by a marker, not by its text).
struct SavedRow {
    ServerNbt server;
    bool keep_icon = false;
};

// The entries a save writes, in the rows' order. A row continues the file's entry it came from
// (the same name and address, else the same address, else the same name; each entry continues
// one row at most), which keeps every tag the launcher does not edit; a row without one is a
// new entry of name, ip, icon and acceptTextures alone. The file's hidden entries stay where
// they were: after the nearest entry before them that a row continues, else first.
std::vector<nbt::Compound> saved_entries(const std::vector<ServerFileEntry>& file,
                                         const std::vector<SavedRow>& rows);

// The file's bytes: the root with the empty name and `root`'s tags, its `servers` (in place, or
// appended when `root` has none) holding `entries`; no entries at all is a List of End with
// count 0. The NBT writer's text on failure.
std::expected<std::string, std::string> write_server_file(std::vector<nbt::Compound> entries,
                                                          nbt::Compound root = {});

}  // namespace vexora
