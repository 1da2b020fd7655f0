/*
 * Turns a pack's optional metafiles and unsup.toml's flavor data into one choice model, then
 * answers whether a given file is selected. Rows made from metafiles go into the group builder,
 * which joins them to the declared groups through a lookup keyed by file stem or by slash-prefixed
 * path. Optional rows that the lookup does not cover get an On/Off group of their own, and their
 * new choice is written back into the same lookup. The two selection functions at the end are pure
 * tests on the results and keep no state.
 */
#include "packwiz/installer/flavors.hpp"

#include <algorithm>
#include <unordered_map>

#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/unsup_file.hpp"
#include "platform/unicode_space.hpp"

namespace packwiz {
namespace {

// A description is shown only when it says something; what it says is kept as written.
std::optional<std::string> kept_description(const std::optional<std::string>& text) {
    if (!text || platform::trim_unicode_space(*text).empty()) return std::nullopt;
    return text;
}

// mods/sodium.pw.toml -> sodium: the file-name key of unsup.toml's metafile table.
std::string stem_of(std::string_view index_path) {
    const auto slash = index_path.rfind('/');
    // Without a slash the whole path is the name. A name that lacks the suffix stays as it is, so
    // mods/readme.toml gives readme.toml.
    std::string_view name =
        slash == std::string_view::npos ? index_path : index_path.substr(slash + 1);
    constexpr std::string_view suffix = ".pw.toml";
    if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return std::string(name);
}

// The other key form in the metafile table: mods/sodium.pw.toml becomes /mods/sodium.pw.toml. The
// leading slash keeps path keys apart from bare stems in one map.
std::string path_key(std::string_view index_path) { return "/" + std::string(index_path); }

using Lookup = std::unordered_map<std::string, std::vector<std::string>>;

std::optional<FlavorGroup> declared_group(const std::string& id, const RawFlavorGroup& raw) {
    // Any side other than the two exact words tested below counts as "both".
    std::string side = "both";
    if (raw.side == "server") return std::nullopt;
    if (raw.side == "client") side = "client";

    FlavorGroup group{.id = id,
                      .name = raw.name.value_or(id),
                      .description = kept_description(raw.description),
                      .side = std::move(side),
                      .choices = {}};
    // Declared choices all start with default_on false; only the made On/Off groups carry a
    // default.
    for (const RawChoice& choice : raw.choices.records()) {
        group.choices.push_back({.id = choice.id,
                                 .name = choice.name.value_or(choice.id),
                                 .description = kept_description(choice.description),
                                 .default_on = false});
    }
    return group;
}

}  // namespace

OptionalModRow optional_mod_row(std::string_view index_path, const MetaFile& meta) {
    OptionalModRow row{.id = std::string(index_path),
                       .name = meta.name,
                       .side = meta.side == "client" || meta.side == "server" ? meta.side : "both",
                       .description = std::nullopt,
                       .optional = false,
                       .default_on = false};
    // Without an option the row stays not optional, and optional_selected then accepts it whatever
    // set was given.
    if (meta.option) {
        row.optional = meta.option->optional;
        row.default_on = meta.option->default_;
        row.description = kept_description(meta.option->description);
    }
    return row;
}

FlavorGroups build_flavor_groups(const UnsupToml& unsup, const std::vector<OptionalModRow>& rows) {
    Lookup lookup;
    for (const auto& [key, entry] : unsup.metafile) {
        // An entry with an empty flavors list still gets a key here. That counts as placed, so no
        // On/Off group is made for it.
        if (entry.flavors) lookup[key] = entry.flavors->list();
    }

    FlavorGroups out;
    for (const auto& [id, raw] : unsup.flavor_groups) {
        if (auto group = declared_group(id, raw)) out.groups.push_back(std::move(*group));
    }

    // Must finish before the assignment loop below, which reads the stems added here. For
    // mods/sodium.pw.toml with default true, this makes group sodium with sodium_on (default true)
    // and sodium_off (default false), and the file is then assigned sodium_on.
    for (const OptionalModRow& row : rows) {
        if (!row.optional) continue;
        std::string stem = stem_of(row.id);
        // Two optional metafiles with one stem in different folders share a group: the second
        // finds the stem that the first added and makes none.
        if (lookup.contains(stem) || lookup.contains(path_key(row.id))) continue;
        if (row.side == "server") continue;
        std::string on = stem + "_on";
        out.groups.push_back({.id = stem,
                              .name = row.name,
                              .description = row.description,
                              .side = row.side,
                              .choices = {{.id = on,
                                           .name = "On",
                                           .description = std::nullopt,
                                           .default_on = row.default_on},
                                          {.id = stem + "_off",
                                           .name = "Off",
                                           .description = std::nullopt,
                                           .default_on = !row.default_on}}});
        // Moved only after the choice above has copied the id.
        lookup[stem] = {std::move(on)};
    }

    for (const OptionalModRow& row : rows) {
        std::vector<std::string> list;
        // Path key ids come first, then stem ids. An id found under both keys appears twice, which
        // does not change the any_of test in flavor_selected.
        if (auto it = lookup.find(path_key(row.id)); it != lookup.end()) list = it->second;
        if (auto it = lookup.find(stem_of(row.id)); it != lookup.end()) {
            list.insert(list.end(), it->second.begin(), it->second.end());
        }
        out.assignments[row.id] = std::move(list);
    }
    return out;
}

bool flavor_selected(const std::vector<std::string>& assignment,
                     const std::set<std::string>& chosen, bool all_flavors) {
    if (assignment.empty() || all_flavors) return true;
    return std::ranges::any_of(assignment,
                               [&](const std::string& id) { return chosen.contains(id); });
}

bool optional_selected(const OptionalModRow& row,
                       const std::optional<std::set<std::string>>& optional_mods) {
    if (!row.optional) return true;
    // No set and an empty set differ: with default_on true, no set selects the row and an empty
    // set rejects it.
    if (!optional_mods) return row.default_on;
    return optional_mods->contains(row.id);
}

}  // namespace packwiz
