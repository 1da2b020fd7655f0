#pragma once
// The index of a Modrinth pack (modrinth.index.json inside a .mrpack): the files to download
// with their target paths, SHA-512s, side requirements and addresses, and the game and loader
// versions the pack was built for.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/optional_mod.hpp"

namespace vexora::mrpack {

// Requirement texts; only "optional" and "unsupported" are tested, byte for byte. Anything
// else, the empty text included, means required.
struct Env {
    std::string client;
    std::string server;
};

struct Hashes {
    std::optional<std::string> sha512;  // hexadecimal in either case; a SHA-1 is never read
};

struct IndexFile {
    std::string path;  // below the game folder, '/'-separated; checked before any use
    Hashes hashes;
    std::optional<Env> env;              // absent (or null): no side information
    std::vector<std::string> downloads;  // only the first is ever used
};

struct Index {
    std::string name;
    std::vector<IndexFile> files;                     // in pack order, which every later step keeps
    std::map<std::string, std::string> dependencies;  // "minecraft", "fabric-loader", ...
};

// What an entry means for the game client. Only env.client decides: "unsupported" is never
// installed nor offered, "optional" is installed when chosen, anything else (no env too) is
// installed.
enum class ClientNeed { Required, Optional, Unsupported };
ClientNeed client_need(const IndexFile& file);

}  // namespace vexora::mrpack

template <>
struct json::Record<vexora::mrpack::Env> {
    using T = vexora::mrpack::Env;
    static constexpr std::string_view name = "Env";
    static constexpr auto fields =
        std::tuple{field("client", &T::client), field("server", &T::server)};
};

template <>
struct json::Record<vexora::mrpack::Hashes> {
    using T = vexora::mrpack::Hashes;
    static constexpr std::string_view name = "Hashes";
    static constexpr auto fields = std::tuple{field("sha512", &T::sha512, Presence::Optional)};
};

template <>
struct json::Record<vexora::mrpack::IndexFile> {
    using T = vexora::mrpack::IndexFile;
    static constexpr std::string_view name = "IndexFile";
    static constexpr auto fields = std::tuple{
        field("path", &T::path, Presence::Required),
        field("hashes", &T::hashes),
        field("env", &T::env, Presence::Optional),
        field("downloads", &T::downloads),
    };
};

template <>
struct json::Record<vexora::mrpack::Index> {
    using T = vexora::mrpack::Index;
    static constexpr std::string_view name = "Index";
    static constexpr auto fields = std::tuple{
        field("name", &T::name),
        field("files", &T::files),
        field("dependencies", &T::dependencies),
    };
};

namespace vexora {

// The text of modrinth.index.json as an index, or the JSON reader's error (position included).
json::ReadResult<mrpack::Index> parse_mrpack_index(std::string_view text);

// The modpack error "parse modrinth.index.json: {reader's message}".
CoreError mrpack_index_error(const json::JsonReadError& error);

// The index text read and a failure turned into mrpack_index_error.
CoreResult<mrpack::Index> read_mrpack_index(std::string_view text);

// The optional files of an index, one OptionalMod row per step, in file order: the entries
// whose env.client is "optional", id = path, name = display_name_from_file(path), no
// description, not default, side "client" when env.server is "unsupported" else "both",
// category = the first path component.
class OptionalEntryOfIndex {
public:
    explicit OptionalEntryOfIndex(const mrpack::Index& index) : index_(&index) {}
    // The next optional file, or nothing once the entries are exhausted.
    std::optional<OptionalMod> next();

private:
    const mrpack::Index* index_;  // held by the caller while iterating
    std::size_t position_ = 0;
};

// Every row OptionalEntryOfIndex yields, in order.
std::vector<OptionalMod> optional_entries_of_index(const mrpack::Index& index);

}  // namespace vexora
