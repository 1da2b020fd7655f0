#pragma once
// unsup.toml, the unsup extensions of a packwiz pack: flavor groups, the metafiles' flavor
// assignments and feature switches. Read by the installer and the flavor inspection; written by
// the pack writer through write_unsup_toml.

#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "packwiz/toml/toml_error.hpp"

namespace packwiz {

struct RawChoice {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> description;

    friend bool operator==(const RawChoice&, const RawChoice&) = default;
};

// A group's choices: records (tried first; an empty array reads as this form), or plain ids.
// Anything else is "data did not match any variant of untagged enum Choices".
struct Choices {
    std::variant<std::vector<RawChoice>, std::vector<std::string>> value{
        std::vector<std::string>{}};

    // Every choice as a record: a plain id becomes {id, none, none}.
    std::vector<RawChoice> records() const;

    friend bool operator==(const Choices&, const Choices&) = default;
};

// One string or a list of strings; anything else is "data did not match any variant of
// untagged enum StringOrVec".
struct StringOrVec {
    std::variant<std::string, std::vector<std::string>> value;

    // One string as a list of one.
    std::vector<std::string> list() const;

    friend bool operator==(const StringOrVec&, const StringOrVec&) = default;
};

// The id of a group is its key in `flavor_groups`; an `id` key inside it is ignored.
struct RawFlavorGroup {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> side;  // free text
    Choices choices;

    friend bool operator==(const RawFlavorGroup&, const RawFlavorGroup&) = default;
};

struct RawMetafile {
    std::optional<StringOrVec> flavors;  // absent: assigns nothing

    friend bool operator==(const RawMetafile&, const RawMetafile&) = default;
};

struct Features {
    bool metafiles_zip = false;  // kept, no effect

    friend bool operator==(const Features&, const Features&) = default;
};

// A default-built UnsupToml is what a pack without unsup.toml means.
struct UnsupToml {
    std::map<std::string, RawFlavorGroup> flavor_groups;  // by group id, byte order
    std::map<std::string, RawMetafile> metafile;          // by metafile key, byte order
    Features features;

    friend bool operator==(const UnsupToml&, const UnsupToml&) = default;
};

// The UnsupToml of a whole unsup.toml text, or the reader's error. Touches nothing else.
std::expected<UnsupToml, TomlError> parse_unsup_toml(std::string_view text);

// The writer's input: a flavor group to publish and its choices.
struct PackFlavorChoice {
    std::string id;
    std::string name;  // blank: the id
    std::optional<std::string> description;

    friend bool operator==(const PackFlavorChoice&, const PackFlavorChoice&) = default;
};

struct PackFlavorGroup {
    std::string id;
    std::string name;  // blank: the id
    std::optional<std::string> description;
    std::string side;  // trimmed; "client", "server", anything else "both"
    std::vector<PackFlavorChoice> choices;

    friend bool operator==(const PackFlavorGroup&, const PackFlavorGroup&) = default;
};

// The text of unsup.toml: the groups by id (a later group replaces an earlier one of the same
// id), names falling back to ids, descriptions trimmed and dropped when blank, sides
// normalised; then the assignments with a flavor list, keyed as given ("/" + the metafile's
// path). Empty text for no groups and no assignments, and should the TOML writer refuse.
std::string write_unsup_toml(
    std::span<const PackFlavorGroup> groups,
    const std::map<std::string, std::vector<std::string>>& metafile_flavors);

}  // namespace packwiz

template <>
struct json::Record<packwiz::RawChoice> {
    using T = packwiz::RawChoice;
    static constexpr std::string_view name = "RawChoice";
    static constexpr auto fields =
        std::tuple{field("id", &T::id, Presence::Required), field("name", &T::name),
                   field("description", &T::description)};
};

// Read from TOML only (defined in unsup_file.cpp).
template <>
struct json::Codec<packwiz::Choices> {
    template <class S>
    static ReadResult<void> read(S& src, packwiz::Choices& out);
};

template <>
struct json::Codec<packwiz::StringOrVec> {
    template <class S>
    static ReadResult<void> read(S& src, packwiz::StringOrVec& out);
};

template <>
struct json::Record<packwiz::RawFlavorGroup> {
    using T = packwiz::RawFlavorGroup;
    static constexpr std::string_view name = "RawFlavorGroup";
    static constexpr auto fields =
        std::tuple{field("name", &T::name), field("description", &T::description),
                   field("side", &T::side), field("choices", &T::choices)};
};

template <>
struct json::Record<packwiz::RawMetafile> {
    using T = packwiz::RawMetafile;
    static constexpr std::string_view name = "RawMetafile";
    static constexpr auto fields = std::tuple{field("flavors", &T::flavors)};
};

template <>
struct json::Record<packwiz::Features> {
    using T = packwiz::Features;
    static constexpr std::string_view name = "Features";
    static constexpr auto fields = std::tuple{field("metafiles_zip", &T::metafiles_zip)};
};

template <>
struct json::Record<packwiz::UnsupToml> {
    using T = packwiz::UnsupToml;
    static constexpr std::string_view name = "UnsupToml";
    static constexpr auto fields =
        std::tuple{field("flavor_groups", &T::flavor_groups), field("metafile", &T::metafile),
                   field("features", &T::features)};
};
