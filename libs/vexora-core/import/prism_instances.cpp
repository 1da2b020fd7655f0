/*
 * Builds an import entry for each folder below "instances" that holds both instance.cfg and
 * mmc-pack.json. read_prism_instance reads the groups once; read_instance then fills an entry,
 * taking name, notes, icon and managed pack from the cfg pairs, and game version and loader from
 * the component list. Content that is missing or does not parse leads to a default or an absent
 * field, not to a failure.
 */
#include "vexora-core/import/prism_instances.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <system_error>

#include "modplatform/provider/provider.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/import/icon_data.hpp"
#include "vexora-core/import/source_files.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using import_detail::is_regular;
using import_detail::read_text_file;

// Stands in when mmc-pack.json does not parse or has no "net.minecraft" component with a version
// text, so the required field is always filled.
constexpr std::string_view kDefaultMinecraft = "1.21.1";

// Folds only A to Z; other bytes must be equal as they are.
bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Takes off every leading and trailing c, not just one pair: with '"', the text ""a"" gives a, and
// a text of quotes alone gives an empty one.
std::string_view strip_char(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// Folder name -> group; a name listed under several groups keeps the last in name order.
std::map<std::string, std::string> read_groups(const fs::path& root) {
    std::map<std::string, std::string> groups;
    auto text = read_text_file(root / "instgroups.json");
    if (!text) return groups;
    // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
    // ends in the empty map.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return groups;
    const auto found = doc.find("groups");
    if (found == doc.end() || !found->is_object()) return groups;
    // nlohmann's object is a std::map: its order is the byte order of the names.
    for (const auto& [group, value] : found->items()) {
        // A malformed group is skipped by itself, and the remaining groups still count.
        if (!value.is_object()) continue;
        const auto instances = value.find("instances");
        if (instances == value.end() || !instances->is_array()) continue;
        for (const auto& folder : *instances)
            if (folder.is_string()) groups[folder.get<std::string>()] = group;
    }
    return groups;
}

std::optional<std::string> find_icon(const fs::path& root, const fs::path& folder,
                                     const CfgPairs& cfg) {
    const auto key = cfg_value(cfg, "iconKey");
    // The key becomes part of a file name: one that could leave the folder names no icon.
    if (!key || key->empty() || *key == "default" || !platform::is_plain_component(*key))
        return std::nullopt;
    // All extensions are tried in the shared "icons" folder before the instance's own folder, so
    // icons/a.webp wins over a.png beside the instance.
    for (const fs::path& dir : {root / "icons", folder}) {
        for (const char* ext : {"png", "jpg", "jpeg", "webp"}) {
            const fs::path file = dir / platform::path_from_text(std::string(*key) + "." + ext);
            // The first regular file ends the search, even when icon_data_url gives nothing for
            // it.
            if (is_regular(file)) return icon_data_url(file);
        }
    }
    return std::nullopt;
}

// Sets the defaults first, so each early return leaves a complete plain game without a loader
// version.
void read_components(ImportableInstance& out, const fs::path& folder) {
    out.minecraft = std::string(kDefaultMinecraft);
    out.loader = "vanilla";
    // An unreadable file is parsed as empty text, which is not valid JSON and so takes the same
    // way out as a broken file.
    const auto doc = nlohmann::json::parse(read_text_file(folder / "mmc-pack.json").value_or(""),
                                           nullptr, false);
    if (doc.is_discarded()) return;
    nlohmann::json components = nlohmann::json::array();
    if (doc.is_object()) {
        const auto found = doc.find("components");
        if (found != doc.end() && found->is_array()) components = *found;
    }
    if (auto game = find_component_version(components, "net.minecraft"))
        out.minecraft = std::move(*game);
    // The order is the precedence: with components for both NeoForge and Forge, NeoForge is
    // chosen, wherever they stand in the file.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kLoaders{{
        {"net.neoforged", "neoforge"},
        {"net.minecraftforge", "forge"},
        {"net.fabricmc.fabric-loader", "fabric"},
        {"org.quiltmc.quilt-loader", "quilt"},
    }};
    for (const auto& [uid, loader] : kLoaders) {
        // A loader component without a version text counts as absent, and the next loader is
        // tried.
        if (auto version = find_component_version(components, uid)) {
            out.loader = std::string(loader);
            out.loader_version = std::move(*version);
            return;
        }
    }
}

// Fills the three pack fields together or leaves all of them empty, as the import takes a pack
// only when it has all three.
void read_managed_pack(ImportableInstance& out, const CfgPairs& cfg) {
    bool managed = false;
    // One "ManagedPack" pair with exactly "true" is enough, even if another says otherwise;
    // cfg_value would look only at the first.
    for (const auto& [k, v] : cfg)
        if (k == "ManagedPack" && v == "true") managed = true;
    if (!managed) return;
    const auto type = cfg_value(cfg, "ManagedPackType");
    // The other launcher calls CurseForge "flame" and Modrinth by its own name.
    modplatform::Provider provider = modplatform::Provider::Curseforge;
    // A missing type equals no text, so it fails both tests and ends in the return, as an unknown
    // type does.
    if (type == "flame")
        provider = modplatform::Provider::Curseforge;
    else if (type && modplatform::provider_named(*type) == modplatform::Provider::Modrinth)
        provider = modplatform::Provider::Modrinth;
    else
        return;
    const auto id = cfg_value(cfg, "ManagedPackID");
    const auto version = cfg_value(cfg, "ManagedPackVersionID");
    if (!id || id->empty() || !version || version->empty()) return;
    out.pack_provider = std::string(modplatform::provider_name(provider));
    out.pack_id = std::string(*id);
    out.pack_version = std::string(*version);
}

ImportableInstance read_instance(const fs::path& root, const fs::path& folder,
                                 const std::map<std::string, std::string>& groups) {
    ImportableInstance out;
    out.source = "prism";
    // The folder's name is the key, the fallback for an empty name and the text looked up in the
    // groups, so the name in instance.cfg has no effect on the group.
    out.key = display_path(folder.filename());
    out.path = display_path(folder);
    // The pairs are kept in a local because cfg_value returns views that must not outlive them.
    const CfgPairs cfg = read_instance_cfg(read_text_file(folder / "instance.cfg").value_or(""));
    const auto name = cfg_value(cfg, "name");
    out.name = name && !name->empty() ? std::string(*name) : out.key;
    if (const auto notes = cfg_value(cfg, "notes"); notes && !notes->empty())
        out.notes = std::string(*notes);
    out.icon = find_icon(root, folder, cfg);
    if (const auto group = groups.find(out.key); group != groups.end()) out.group = group->second;
    read_components(out, folder);
    read_managed_pack(out, cfg);
    return out;
}

}  // namespace

// Keeps the pairs of the [General] section in file order, repeated keys included. For "[General]",
// "name = "My Pack"" and then "[UI]", the result is the one pair name and My Pack; what follows
// "[UI]" is ignored.
CfgPairs read_instance_cfg(std::string_view text) {
    CfgPairs pairs;
    bool general = false;  // keys before any header belong to no section
    std::size_t start = 0;
    // The <= lets the last line through when no line break ends it. At the end of the text, end is
    // text.size() and start moves one past it, which stops the loop; empty text takes one pass
    // over an empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Trimming also takes the carriage return of a CR LF break.
        const std::string_view line = platform::trim_unicode_space(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            // Each header sets the flag anew, so a second [General] section further down is read
            // as well.
            general = equals_ascii_nocase(line, "[general]");
            continue;
        }
        if (!general) continue;
        // Only the first "=" splits the line: "notes=a=b" gives the key "notes" and the value
        // "a=b". A line without one is dropped.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        pairs.emplace_back(platform::trim_unicode_space(line.substr(0, eq)),
                           strip_char(platform::trim_unicode_space(line.substr(eq + 1)), '"'));
    }
    return pairs;
}

// The first pair with the key wins, and the key must match in case. A key with an empty value
// gives an empty view, not nullopt, so callers test for both.
std::optional<std::string_view> cfg_value(const CfgPairs& pairs, std::string_view key) {
    for (const auto& [k, v] : pairs)
        if (k == key) return std::string_view(v);
    return std::nullopt;
}

// The first component with the uid decides: if its version is missing or not a string, the answer
// is nullopt even when a later one has the same uid.
std::optional<std::string> find_component_version(const nlohmann::json& components,
                                                  std::string_view uid) {
    if (!components.is_array()) return std::nullopt;
    for (const auto& component : components) {
        if (!component.is_object()) continue;
        const auto found = component.find("uid");
        if (found == component.end() || !found->is_string() ||
            found->get_ref<const std::string&>() != uid)
            continue;
        const auto version = component.find("version");
        if (version != component.end() && version->is_string()) return version->get<std::string>();
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<ImportableInstance> read_prism_instance(const fs::path& root) {
    std::vector<ImportableInstance> out;
    const auto groups = read_groups(root);
    std::error_code ec;
    // If "instances" is missing or cannot be opened, ec is set, the loop does not start and the
    // list stays empty.
    fs::directory_iterator it(root / "instances", ec);
    // An entry the listing cannot go past ends it; those read so far stay.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path folder = it->path();
        // Stray files and half-made folders fail this test, so read_instance sees only folders
        // that have both files, though their content may still be broken.
        if (!is_regular(folder / "instance.cfg") || !is_regular(folder / "mmc-pack.json")) continue;
        out.push_back(read_instance(root, folder, groups));
    }
    return out;
}

}  // namespace vexora
