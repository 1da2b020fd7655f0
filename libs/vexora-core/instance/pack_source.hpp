/*
 * Represents a modpack's origin as a variant, so exactly one of four alternatives is held at a
 * time, with only the ids that origin needs. In JSON the `kind` tag names the alternative, and
 * that alternative's own table describes its other keys. Names and alternatives are matched by
 * position, so the two lists have to change together.
 */
#pragma once
// Where an instance's modpack comes from, tagged by `kind`.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Value;
}

namespace vexora {

struct PackSource {
    // Has no members and therefore no field table below; its entry in the name list is all it
    // needs.
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct Packwiz {
        std::string url;  // the pack's pack.toml
        bool unsup = false;
        friend bool operator==(const Packwiz&, const Packwiz&) = default;
    };
    struct Modrinth {
        // May be absent, whereas `version_id` is Required: code that needs the project has to
        // handle a source that gives only the version.
        std::optional<std::string> project_id;
        std::string version_id;
        friend bool operator==(const Modrinth&, const Modrinth&) = default;
    };
    struct Curseforge {
        std::string project_id;  // CurseForge's numeric ids, kept as text
        std::string file_id;
        friend bool operator==(const Curseforge&, const Curseforge&) = default;
    };
    // None comes first, so a default-built PackSource, and with it a new Instance, has no pack.
    std::variant<None, Packwiz, Modrinth, Curseforge> value;
    friend bool operator==(const PackSource&, const PackSource&) = default;
};

json::ReadResult<PackSource> deserialize_PackSource(std::string_view text);
json::ReadResult<PackSource> deserialize_PackSource_from_value(const json::Value& value);

}  // namespace vexora

template <>
struct json::Tagged<vexora::PackSource> {
    static constexpr std::string_view tag = "kind";
    static constexpr std::string_view name = "PackSource";
    // In the order of the variant's alternatives: "modrinth" is at index 2, as Modrinth is in
    // `value`. Swapping two names would make stored records read as the wrong alternative.
    static constexpr std::array<std::string_view, 4> names{"none", "packwiz", "modrinth",
                                                           "curseforge"};
    static constexpr bool whole_first = false;  // the kind is checked as soon as it is met
};

template <>
struct json::Record<vexora::PackSource::Packwiz> {
    using T = vexora::PackSource::Packwiz;
    static constexpr std::string_view name = "PackSource::Packwiz";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("url", &T::url, Presence::Required), field("unsup", &T::unsup)};
};

template <>
struct json::Record<vexora::PackSource::Modrinth> {
    using T = vexora::PackSource::Modrinth;
    static constexpr std::string_view name = "PackSource::Modrinth";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("project_id", &T::project_id),
                   field("version_id", &T::version_id, Presence::Required)};
};

template <>
struct json::Record<vexora::PackSource::Curseforge> {
    using T = vexora::PackSource::Curseforge;
    static constexpr std::string_view name = "PackSource::Curseforge";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("project_id", &T::project_id, Presence::Required),
                   field("file_id", &T::file_id, Presence::Required)};
};
