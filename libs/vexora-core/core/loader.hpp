#pragma once
// The mod loader of an instance and which of its versions to use.

#include <array>
#include <string>
#include <string_view>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Value;
class Writer;
}  // namespace json

namespace vexora {

enum class LoaderKind { Vanilla, NeoForge, Forge, Fabric, Quilt };

struct LoaderVersion {
    enum class Channel { Stable, Unstable, Exact };
    Channel channel = Channel::Stable;
    std::string version;  // only for Exact

    static LoaderVersion stable() { return {}; }
    static LoaderVersion unstable() { return {Channel::Unstable, {}}; }
    static LoaderVersion exact(std::string v) { return {Channel::Exact, std::move(v)}; }
    friend bool operator==(const LoaderVersion&, const LoaderVersion&) = default;
};

// Loose text to a kind: "neoforge"/"neo_forge", "forge", "fabric", "quilt" in any letter case;
// everything else is vanilla. Never fails.
LoaderKind parse_loader(std::string_view text);
// Trimmed and lower-cased: "", "stable", "latest", "recommended" are stable; "unstable",
// "snapshot", "latest-unstable" unstable; anything else an exact version. Never fails.
LoaderVersion parse_loader_version(std::string_view text);

json::ReadResult<LoaderKind> deserialize_LoaderKind(std::string_view text);
json::ReadResult<LoaderKind> deserialize_LoaderKind_from_value(const json::Value& value);
json::ReadResult<LoaderVersion> deserialize_LoaderVersion(std::string_view text);
json::ReadResult<LoaderVersion> deserialize_LoaderVersion_from_value(const json::Value& value);

}  // namespace vexora

template <>
struct json::Enum<vexora::LoaderKind> {
    static constexpr std::array<std::string_view, 5> names{"vanilla", "neo_forge", "forge",
                                                           "fabric", "quilt"};
};

// Tagged beside its content: {"channel": "exact", "value": "0.15.7"}, keys in any order.
template <>
struct json::Codec<vexora::LoaderVersion> {
    template <class S>
    static ReadResult<void> read(S& src, vexora::LoaderVersion& out);
    static void write(Writer& w, const vexora::LoaderVersion& v);
};
