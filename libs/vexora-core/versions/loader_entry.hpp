/*
 * Holds a loader version text with its stable flag and describes both to the JSON layer, so a list
 * of entries can be written out as objects.
 */
#pragma once
// One entry of every loader version list.

#include <string>
#include <tuple>

#include "json/record.hpp"

namespace vexora {

struct LoaderVersionEntry {
    std::string version;
    bool stable = false;
    friend bool operator==(const LoaderVersionEntry&, const LoaderVersionEntry&) = default;
};

}  // namespace vexora

template <>
struct json::Record<vexora::LoaderVersionEntry> {
    using T = vexora::LoaderVersionEntry;
    static constexpr std::string_view name = "LoaderVersionEntry";
    // `stable` is required here although the struct has a default, so a read does not fall back to
    // false.
    static constexpr auto fields = std::tuple{field("version", &T::version, Presence::Required),
                                              field("stable", &T::stable, Presence::Required)};
};
