/*
 * Fills a profile folder from one instance in two passes: first the files, then the JSON records
 * that describe them. copy_entry_to_profile drives both; for each metadata kind the paths call
 * for, incoming_metadata builds the instance's side and merge_metadata_file folds it into the
 * profile's copy. The first error ends the run, and whatever was copied or merged before it stays
 * in the profile.
 */
#include "vexora-core/global_files/profile_contents.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <system_error>

#include "modplatform/provider/provider.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/global_files/file_ops.hpp"
#include "vexora-core/global_files/profile_metadata.hpp"

namespace vexora {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json text_or_null(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

// A CurseForge id as stored by the content listing: decimal text with an optional sign.
json curseforge_number(const std::optional<std::string>& text) {
    // The sign is split off by hand because std::from_chars takes a leading minus but no plus:
    // "+42" is parsed as "42", while "-7" gets its minus back before parsing.
    if (!text || text->empty()) return nullptr;
    std::string_view digits = *text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return nullptr;
    // Without this check "+-5" would lose its plus and still parse as -5.
    for (char c : digits) {
        if (c < '0' || c > '9') return nullptr;
    }
    std::string signed_text = negative ? "-" + std::string(digits) : std::string(digits);
    std::int64_t value = 0;
    auto [end, ec] =
        std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
    // A value beyond the 64-bit range, such as 9223372036854775808, ends here as null instead of
    // being cut short.
    if (ec != std::errc{} || end != signed_text.data() + signed_text.size()) return nullptr;
    return value;
}

using global_files_detail::exists_following;

// Does not follow links, so a link whose target is gone still counts as present. A status that
// cannot be read counts as absent.
bool exists_here(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The part of `key` below `game`, "/"-separated, when the key is a path inside it.
std::optional<std::string> rest_below(std::string_view key, const fs::path& game) {
    // Compares whole components of the normalised text without touching the disk. With game
    // "/d/game", the key "/d/game/schematics/a.nbt" gives "schematics/a.nbt", while
    // "/d/game2/a.nbt" gives none because "game2" differs from "game".
    fs::path full = platform::path_from_text(key).lexically_normal();
    fs::path base = game.lexically_normal();
    auto k = full.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++k) {
        if (b->empty()) continue;  // the trailing empty part of a folder path
        if (k == full.end() || *k != *b) return std::nullopt;
    }
    std::string rest;
    for (; k != full.end(); ++k) {
        if (k->empty()) continue;
        if (!rest.empty()) rest += '/';
        rest += platform::path_text(*k);
    }
    // The game folder itself is not a path below it.
    if (rest.empty()) return std::nullopt;
    return rest;
}

// Whether a schematics entry belongs to what the profile shares: by its path, or by its file
// name found at or below one of the profile paths.
bool schematic_entry_shared(std::string_view key, const fs::path& game,
                            const std::vector<std::string>& paths) {
    if (auto rest = rest_below(key, game); rest && is_under_profile_path(*rest, paths)) return true;
    std::string name = platform::path_text(platform::path_from_text(key).filename());
    // A key ending in a separator has no file name, so the whole key stands in for it.
    if (name.empty()) name = key;
    for (const auto& p : paths) {
        fs::path target = game / platform::path_from_text(p);
        std::error_code ec;
        auto status = fs::status(target, ec);
        if (ec) continue;
        if (fs::is_directory(status)) {
            if (dir_contains_file_named(target, name)) return true;
        } else if (target.filename() == platform::path_from_text(name)) {
            return true;
        }
    }
    return false;
}

// Content records come from the caller's rows, not from the instance's file. Schematics entries
// are filtered to what the profile shares. Data pack and starred documents are passed on whole,
// whatever the profile paths are, with the kind's default when the file gives no document.
CoreResult<json> incoming_metadata(const fs::path& data_dir, std::string_view instance_id,
                                   const fs::path& game, const GlobalFileProfile& profile,
                                   const std::vector<InstalledContent>& rows, MetadataKind kind) {
    if (kind == MetadataKind::Content) {
        json items = json::array();
        for (const auto& row : rows) {
            if (is_under_profile_path(row.path, profile.paths))
                items.push_back(user_item_from_row(row));
        }
        return json{{"items", std::move(items)}};
    }
    auto file = instance_metadata_path(data_dir, instance_id, kind);
    if (!file) return std::unexpected(file.error());
    auto document = read_json_file(*file);
    if (kind != MetadataKind::Schematics) return document.value_or(default_metadata(kind));
    // An index that is missing or of another shape leaves this empty, and merging an empty set
    // changes no entry in the profile.
    json kept = json::object();
    if (document && document->is_object()) {
        auto entries = document->find("entries");
        if (entries != document->end() && entries->is_object()) {
            for (const auto& [key, record] : entries->items()) {
                if (schematic_entry_shared(key, game, profile.paths)) kept[key] = record;
            }
        }
    }
    return json{{"entries", std::move(kept)}};
}

}  // namespace

// The row has one project and version pair, which goes to one provider's members while the other's
// are null. A CurseForge row with project "123" gives curseforge_id 123 as a number and
// modrinth_id null; a row of any other source keeps its ids as text in the modrinth members.
json user_item_from_row(const InstalledContent& row) {
    const bool curseforge =
        modplatform::provider_named(row.source) == modplatform::Provider::Curseforge;
    return json{
        {"name", row.name},
        {"filename", row.filename},
        {"path", row.path},
        {"category", row.category},
        {"source", row.source},
        {"modrinth_id", curseforge ? json(nullptr) : text_or_null(row.project_id)},
        {"modrinth_version", curseforge ? json(nullptr) : text_or_null(row.version_id)},
        {"curseforge_id", curseforge ? curseforge_number(row.project_id) : json(nullptr)},
        {"curseforge_file", curseforge ? curseforge_number(row.version_id) : json(nullptr)},
        {"version", text_or_null(row.version)},
        {"title", text_or_null(row.title)},
        {"description", text_or_null(row.description)},
        {"icon_url", text_or_null(row.icon_url)},
    };
}

// Files go first and records second, so a failed copy leaves the shared metadata untouched.
// Running it again keeps the files already in the profile, but content and schematics records from
// the instance replace those with the same key.
CoreResult<void> copy_entry_to_profile(const path& data_dir, const GlobalFileProfile& profile,
                                       std::string_view source_instance_id,
                                       const std::vector<InstalledContent>& rows) {
    auto game = game_dir(data_dir, source_instance_id);
    if (!game) return std::unexpected(game.error());
    auto profile_dir = global_files_profile_dir(data_dir, profile.id);
    if (!profile_dir)
        return std::unexpected(
            CoreError::modpack(fmt::format("invalid global files profile id: {}", profile.id)));
    std::error_code ec;
    fs::create_directories(*profile_dir, ec);
    if (ec) return std::unexpected(CoreError::io(*profile_dir, ec));

    for (const auto& p : profile.paths) {
        fs::path source = *game / platform::path_from_text(p);
        fs::path destination = *profile_dir / platform::path_from_text(p);
        if (exists_following(source)) {
            if (auto copied = copy_missing_tree(source, destination); !copied) return copied;
        } else if (!exists_here(destination)) {
            return std::unexpected(
                CoreError::modpack(fmt::format("{} does not exist in the source instance", p)));
        }
    }

    // The kinds are worked out against the game folder, so a folder with an unrelated name still
    // brings in the schematics index when the instance keeps a schematic file inside it.
    for (MetadataKind kind : metadata_kinds_for_paths(profile.paths, *game)) {
        auto incoming = incoming_metadata(data_dir, source_instance_id, *game, profile, rows, kind);
        if (!incoming) return std::unexpected(incoming.error());
        if (auto merged =
                merge_metadata_file(profile_metadata_path(*profile_dir, kind), *incoming, kind);
            !merged)
            return merged;
    }
    return {};
}

}  // namespace vexora
