#pragma once
// The update manifest latest.json of the maker's site: the newest version, its notes and date,
// and one package per platform target with its address and minisign signature.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "json/record.hpp"

namespace self_update {

struct PlatformPackage {
    std::string url;
    std::string signature;  // base64 of the minisign signature file
};

struct UpdateManifest {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;  // passed on, never interpreted
    std::map<std::string, PlatformPackage> platforms;
};

}  // namespace self_update

template <>
struct json::Record<self_update::PlatformPackage> {
    using T = self_update::PlatformPackage;
    static constexpr std::string_view name = "PlatformPackage";
    static constexpr bool object_only = true;
    static constexpr auto fields =
        std::tuple{field("url", &T::url, Presence::Required),
                   field("signature", &T::signature, Presence::Required)};
};

template <>
struct json::Record<self_update::UpdateManifest> {
    using T = self_update::UpdateManifest;
    static constexpr std::string_view name = "UpdateManifest";
    static constexpr bool object_only = true;
    static constexpr auto fields =
        std::tuple{field("version", &T::version, Presence::Required),
                   field("notes", &T::notes, Presence::Optional),
                   field("pub_date", &T::pub_date, Presence::Optional),
                   field("platforms", &T::platforms, Presence::Required)};
};
