#pragma once
// A pack's choices in one model: plain packwiz `[option]` metafiles and unsup.toml's flavor
// groups become flavor groups with choices, and each metafile gets the list of choice ids that
// install it. The installer filters by it; the pack inspection commands show it.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace packwiz {

struct MetaFile;   // packwiz/formats/metafile.hpp
struct UnsupToml;  // packwiz/formats/unsup_file.hpp

// One metafile as the choice model sees it.
struct OptionalModRow {
    std::string id;    // the metafile's path as index.toml lists it
    std::string name;  // the metafile's `name`
    std::string side;  // "client" or "server" when the metafile says exactly that, else "both"
    std::optional<std::string> description;  // [option] description, as written, unless blank
    bool optional = false;
    bool default_on = false;  // [option] `default`

    friend bool operator==(const OptionalModRow&, const OptionalModRow&) = default;
};

struct FlavorChoice {
    std::string id;  // the value stored in an instance's chosen flavors
    std::string name;
    std::optional<std::string> description;
    bool default_on = false;

    friend bool operator==(const FlavorChoice&, const FlavorChoice&) = default;
};

struct FlavorGroup {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::string side;  // "client" or "both"; server-only groups are never produced
    std::vector<FlavorChoice> choices;

    friend bool operator==(const FlavorGroup&, const FlavorGroup&) = default;
};

struct FlavorGroups {
    std::vector<FlavorGroup> groups;  // unsup.toml's groups by id, then the made ones
    // Metafile index path -> the choice ids that install it; every row has an entry, an empty
    // list meaning "always installed".
    std::map<std::string, std::vector<std::string>> assignments;

    friend bool operator==(const FlavorGroups&, const FlavorGroups&) = default;
};

OptionalModRow optional_mod_row(std::string_view index_path, const MetaFile& meta);

// `unsup` is the empty record for a pack without unsup.toml; `rows` are all the pack's
// metafiles in index order. Optional metafiles unsup.toml does not place get a group of their
// own with "{stem}_on" and "{stem}_off" choices. Never fails.
FlavorGroups build_flavor_groups(const UnsupToml& unsup, const std::vector<OptionalModRow>& rows);

// The installer's two selection rules.
// Under unsup: no choice ids, or one of them chosen (`all_flavors` takes every one).
bool flavor_selected(const std::vector<std::string>& assignment,
                     const std::set<std::string>& chosen, bool all_flavors);
// Without unsup: always for a metafile that is not optional; otherwise its default when no
// optional set was given, else whether the set holds its index path (an empty set: none).
bool optional_selected(const OptionalModRow& row,
                       const std::optional<std::set<std::string>>& optional_mods);

}  // namespace packwiz

// The JSON form the pack inspection commands answer with; keys in field order.
template <>
struct json::Record<packwiz::OptionalModRow> {
    using T = packwiz::OptionalModRow;
    static constexpr std::string_view name = "OptionalModRow";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("side", &T::side, Presence::Required),
        field("description", &T::description, Presence::Optional),
        field("optional", &T::optional),
        field("default", &T::default_on),
    };
};

template <>
struct json::Record<packwiz::FlavorChoice> {
    using T = packwiz::FlavorChoice;
    static constexpr std::string_view name = "FlavorChoice";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("description", &T::description, Presence::Optional),
        field("default", &T::default_on),
    };
};

template <>
struct json::Record<packwiz::FlavorGroup> {
    using T = packwiz::FlavorGroup;
    static constexpr std::string_view name = "FlavorGroup";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("description", &T::description, Presence::Optional),
        field("side", &T::side, Presence::Required),
        field("choices", &T::choices),
    };
};
