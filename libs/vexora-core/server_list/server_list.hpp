#pragma once
// This folder holds the game's server list of an instance: servers.dat read and written, with
// the featured pack's server and the user's stars.
//
// The server list of an instance as its multiplayer screen shows it: the servers of the game's
// servers.dat, the featured pack's server first, and the user's stars; and its saving.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/codec.hpp"
#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// A listed row never holds `icon`: it says by `has_icon` that the entry has one, which the row
// that shows it fetches (`load_server_icon`). A row to save may hold one (an icon to write);
// without, `has_icon` keeps the icon of the entry it continues and no `has_icon` drops it.
struct ServerEntry {
    std::string name;
    std::string ip;
    std::optional<std::string> icon;
    std::optional<std::int8_t> accept_textures;
    bool featured = false;
    bool starred = false;
    bool has_icon = false;  // in the JSON form after `icon`
    friend bool operator==(const ServerEntry&, const ServerEntry&) = default;
};

// Trimmed of Unicode white space, ASCII letters lowered, one trailing ":25565" removed.
std::string normalize_server_address(std::string_view address);
bool same_server_address(std::string_view a, std::string_view b);

// The key under which Stars keeps a server: name, U+0001, ip.
std::string server_star_key(std::string_view name, std::string_view ip);

// The featured row (when settings, instance and featured pack allow), then the file's servers
// that are not hidden, in file order, starred from the instance's stars. Never fails: a file
// that does not read (or an id that names no folder) gives no file rows.
std::vector<ServerEntry> load_server_list(const std::filesystem::path& data_dir,
                                          std::string_view instance_id);

// The icon text of the listed server `name` at `ip` (the first entry of servers.dat that is not
// hidden and has that name and address, byte for byte), or nothing when it has none. An entry
// not listed fails with "server '{name}' at '{ip}' is not in the server list of instance
// '{id}'" (so does every entry of a file that does not read); an id that names no folder with
// "instance '{}' was not found".
CoreResult<std::optional<std::string>> load_server_icon(const std::filesystem::path& data_dir,
                                                        std::string_view instance_id,
                                                        std::string_view name, std::string_view ip);

// Writes the rows that are not featured into servers.dat: a row that continues an entry of the
// file keeps that entry's other tags, the root keeps its other tags, and hidden entries stay
// where they were (`saved_entries`). The file is replaced atomically where its links lead; one
// that does not read as a server list is first kept as servers.dat_old beside it. An id that
// names no folder fails with "instance '{}' was not found".
CoreResult<void> save_servers(const std::filesystem::path& data_dir, std::string_view instance_id,
                              const std::vector<ServerEntry>& rows);

inline constexpr char kI8[] = "i8";

// `accept_textures`: an integer in -128..127 ("i8" in messages), or null.
struct AcceptTexturesCodec {
    using Byte = json::SignedCodec<std::int8_t, kI8>;
    template <class S>
    static json::ReadResult<void> read(S& src, std::optional<std::int8_t>& out) {
        if (src.peek() == json::Peek::Null) {
            out.reset();
            return src.null();
        }
        std::int8_t value = 0;
        if (auto r = Byte::read(src, value); !r) return r;
        out = value;
        return {};
    }
    static void write(json::Writer& w, const std::optional<std::int8_t>& v) {
        if (v)
            w.signed_integer(*v);
        else
            w.null();
    }
};

}  // namespace vexora

// Absent `icon` and `accept_textures` are left out, never written as null; `has_icon` is false
// when missing.
template <>
struct json::Record<vexora::ServerEntry> {
    using T = vexora::ServerEntry;
    static constexpr std::string_view name = "ServerEntry";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        json::field("name", &T::name, Presence::Required),
        json::field("ip", &T::ip, Presence::Required),
        json::field("icon", &T::icon).skip_if(json::absent),
        json::field("has_icon", &T::has_icon),
        json::field<vexora::AcceptTexturesCodec>("accept_textures", &T::accept_textures)
            .skip_if(json::absent),
        json::field("featured", &T::featured),
        json::field("starred", &T::starred),
    };
};
