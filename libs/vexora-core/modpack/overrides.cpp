#include "vexora-core/modpack/overrides.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/path_join.hpp"
#include "vexora-core/modpack/game_files.hpp"
#include "vexora-core/modpack/managed_mods.hpp"

namespace vexora {

namespace {

std::string folder_prefix(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return fmt::format("{}/", folder);
}

// The relative path of an override entry below `prefix`, or nothing when the entry is not one.
std::optional<std::string> override_path(const ArchiveEntry& entry, std::string_view prefix) {
    if (entry.kind != ArchiveEntry::Kind::File) return std::nullopt;
    if (entry.name.ends_with("/") || entry.name.ends_with("\\")) return std::nullopt;
    if (!platform::check_relative_path(entry.name)) return std::nullopt;
    if (!entry.name.starts_with(prefix) || entry.name.size() <= prefix.size()) return std::nullopt;
    return entry.name.substr(prefix.size());
}

// Places one override's final content, keeping what the user changed since the last install.
CoreResult<void> place_override(const std::filesystem::path& game_dir, const std::string& relative,
                                const std::string& content, const packwiz::Manifest& previous,
                                packwiz::Manifest& next) {
    const packwiz::FileRecord record = sha512_record(content);
    const auto current = read_regular_file(game_dir / relative);
    const auto keep = [&](std::optional<packwiz::FileRecord> carried) {
        if (carried)
            next.files[relative] = std::move(*carried);
        else
            next.files.erase(relative);
        add_managed_mod(next, relative, "local");
        return CoreResult<void>{};
    };
    if (current) {
        if (bytes_match_record(*current, record)) {
            next.files[relative] = record;
            add_managed_mod(next, relative, "local");
            return {};
        }
        const auto placed = next.files.find(relative);
        const bool placed_now =
            placed != next.files.end() && bytes_match_record(*current, placed->second);
        const auto before = previous.files.find(relative);
        if (!placed_now) {
            if (under_saves(relative))
                return keep(before == previous.files.end() ? std::nullopt
                                                           : std::optional(before->second));
            if (before != previous.files.end() && !bytes_match_record(*current, before->second) &&
                bytes_match_record(content, before->second))
                return keep(before->second);
        }
    }
    if (auto written = write_game_file(game_dir, relative, content); !written)
        return std::unexpected(std::move(written.error()));
    next.files[relative] = record;
    add_managed_mod(next, relative, "local");
    return {};
}

}  // namespace

CoreResult<void> extract_pack_folders(const PackArchive& archive,
                                      std::span<const std::string> folders,
                                      const std::filesystem::path& game_dir,
                                      const packwiz::Manifest& previous, packwiz::Manifest& next) {
    std::vector<std::string> prefixes;
    for (const auto& folder : folders) prefixes.push_back(folder_prefix(folder));
    // The last folder holding a path gives its content: the others are not even read.
    std::map<std::string, std::size_t> final_folder;
    auto scanned = visit_pack_entries(
        archive, [&](const ArchiveEntry& entry, const EntryReader&) -> CoreResult<bool> {
            for (std::size_t i = 0; i < prefixes.size(); ++i)
                if (auto relative = override_path(entry, prefixes[i]))
                    final_folder[*relative] = std::max(final_folder[*relative], i);
            return true;
        });
    if (!scanned) return scanned;
    std::set<std::string> done;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        auto pass = visit_pack_entries(
            archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
                const auto relative = override_path(entry, prefixes[i]);
                if (!relative || final_folder[*relative] != i || done.contains(*relative))
                    return true;
                auto content = read();
                if (!content) return std::unexpected(std::move(content.error()));
                if (auto placed = place_override(game_dir, *relative, *content, previous, next);
                    !placed)
                    return std::unexpected(std::move(placed.error()));
                done.insert(*relative);
                return true;
            });
        if (!pass) return pass;
    }
    return {};
}

CoreResult<void> extract_pack_folder(const PackArchive& archive, std::string_view folder,
                                     const std::filesystem::path& game_dir,
                                     const packwiz::Manifest& previous, packwiz::Manifest& next) {
    const std::array<std::string, 1> folders{std::string(folder)};
    return extract_pack_folders(archive, folders, game_dir, previous, next);
}

}  // namespace vexora
