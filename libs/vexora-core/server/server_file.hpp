#pragma once
// The game's server list file servers.dat: uncompressed NBT whose root compound holds the List
// `servers` of compounds, one a server.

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

// The servers in file order, or none when the bytes do not read as a server list: gzip, not
// NBT, `servers` of another kind, a non-empty List of other elements, `name` or `ip` missing or
// not a String, `icon` not a String, a byte key of another kind or outside -128..127, or one of
// the five keys twice in an entry. Other keys are skipped; a missing `servers` is no servers.
std::optional<std::vector<ServerFileEntry>> read_server_file(std::string_view bytes);

// The file's bytes: the root with the empty name, then `servers` holding the given servers (in
// the key order name, ip, icon, acceptTextures; `hidden` never written), then the kept
// compounds as they are. No servers at all is a List of End with count 0. The NBT writer's
// text on failure.
std::expected<std::string, std::string> write_server_file(
    const std::vector<ServerNbt>& servers, const std::vector<nbt::Compound>& kept = {});

}  // namespace vexora
