/*
 * Copies the contents of a pack's override folders into the game folder, deciding for each file
 * whether the pack's content or the one on disk wins. The archive is walked once to find which
 * folder supplies each path, then once more per folder to place the files. Each placement streams
 * the entry into a staged file while hashing it, and only then compares it with the target and the
 * two manifests. `previous` tells what the last install left and is only read; `next` tells what
 * this install has placed so far and is updated for each path.
 */
#include "vexora-core/modpack/overrides.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "mossbell/download/digest_set.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_change.hpp"
#include "vexora-core/modpack/game_files.hpp"
#include "vexora-core/modpack/managed_mods.hpp"

namespace vexora {

namespace {

// The closing slash makes the match end at a folder boundary: "overrides" becomes "overrides/",
// which "overrides-old/a.txt" does not start with.
std::string folder_prefix(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return fmt::format("{}/", folder);
}

// The relative path of an override entry below `prefix`, or nothing when the entry is not one.
std::optional<std::string> override_path(const ArchiveEntry& entry, std::string_view prefix) {
    if (entry.kind != ArchiveEntry::Kind::File) return std::nullopt;
    // A name that ends in a separator is a folder by convention, even when the archive types the
    // entry as a file.
    if (entry.name.ends_with("/") || entry.name.ends_with("\\")) return std::nullopt;
    // The full name is checked before the prefix is cut off; "overrides/config/a.toml" then gives
    // "config/a.toml".
    if (!platform::check_relative_path(entry.name)) return std::nullopt;
    if (!entry.name.starts_with(prefix) || entry.name.size() <= prefix.size()) return std::nullopt;
    return entry.name.substr(prefix.size());
}

// Places one override's final content, keeping what the user changed since the last install.
// The entry streams toward its target, staged beside it only where it differs, so that neither
// the entry nor the file is ever held whole and a target already holding it is not rewritten.
CoreResult<void> place_override(const std::filesystem::path& game_dir, const std::string& relative,
                                const EntryReader& content, const packwiz::Manifest& previous,
                                packwiz::Manifest& next) {
    const std::filesystem::path target = game_dir / platform::path_from_text(relative);
    const auto before = previous.files.find(relative);
    const bool recorded_before = before != previous.files.end();
    // An entry streams past only once, so every digest needed later is computed in the same pass:
    // SHA-512 for the new record and the old record's own kind for comparing with it.
    std::vector<mossbell::DigestKind> kinds{mossbell::DigestKind::Sha512};
    if (recorded_before) kinds.push_back(record_digest_kind(before->second.hash_format));
    mossbell::DigestSet digests({}, kinds, false);

    std::error_code code;
    std::filesystem::create_directories(target.parent_path(), code);
    if (code) return std::unexpected(CoreError::io(target.parent_path(), code));
    auto change = platform::StagedChange::begin(target);
    if (!change) return std::unexpected(CoreError::io(target, change.error()));
    // A sink that returns false ends the stream as a success, so a failed write has to be carried
    // out of the callback and tested afterwards.
    std::optional<std::error_code> write_error;
    auto streamed = content.stream([&](std::string_view piece) {
        digests.update(piece);
        if (auto written = change->write(piece); !written) {
            write_error = written.error();
            return false;
        }
        return true;
    });
    if (!streamed) return streamed;
    if (write_error) return std::unexpected(CoreError::io(target, *write_error));
    // The digests are complete only after this call; the record below and the comparison with the
    // old record both rely on it.
    digests.finish();
    const packwiz::FileRecord record = sha512_record(digests);
    auto differs = change->differs();
    if (!differs) return std::unexpected(CoreError::io(target, differs.error()));

    // Leaves the target alone by returning without a commit. The old record is carried over when
    // there is one; otherwise an entry made earlier in this run is dropped, so the pack's hash is
    // not claimed for the user's file.
    const auto keep = [&](std::optional<packwiz::FileRecord> carried) {
        if (carried)
            next.files[relative] = std::move(*carried);
        else
            next.files.erase(relative);
        add_managed_mod(next, relative, "local");
        return CoreResult<void>{};
    };
    // The content is already there, yet a fresh record is written, which also turns one in an
    // older hash format into SHA-512.
    if (!*differs) {
        next.files[relative] = record;
        add_managed_mod(next, relative, "local");
        return {};
    }
    // With no regular file there is nothing of the user's to keep, so a file the user deleted is
    // put back, under saves/ too.
    if (std::filesystem::is_regular_file(target, code)) {
        const auto placed = next.files.find(relative);
        // Needed when this run has just downloaded the path: that file differs from the old record
        // as well, and without this test it could be taken for a user's edit and kept.
        const bool placed_now =
            placed != next.files.end() && file_matches_record(game_dir, relative, placed->second);
        if (!placed_now) {
            if (under_saves(relative))
                return keep(recorded_before ? std::optional(before->second) : std::nullopt);
            // Say the old record is A and the user's file is B. If the pack still ships A, B stays
            // with record A, so the next install sees the edit again. If the pack now ships C, C
            // replaces B.
            if (recorded_before && !file_matches_record(game_dir, relative, before->second) &&
                digests_match_record(digests, before->second))
                return keep(before->second);
        }
    }
    if (auto moved = change->commit(); !moved)
        return std::unexpected(CoreError::io(target, moved.error()));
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
            // Every prefix is tried, and the highest matching position is kept whatever the order
            // of entries in the archive. For a path in both folders that is 1, so pass 0 below
            // skips it.
            for (std::size_t i = 0; i < prefixes.size(); ++i)
                if (auto relative = override_path(entry, prefixes[i]))
                    final_folder[*relative] = std::max(final_folder[*relative], i);
            return true;
        });
    if (!scanned) return scanned;
    // An archive may name the same path twice within one folder; the first such entry is placed
    // and later ones are passed over.
    std::set<std::string> done;
    // Each pass walks the archive from its start, because an entry's content can be read only
    // while that entry is being visited.
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        auto pass = visit_pack_entries(
            archive, [&](const ArchiveEntry& entry, const EntryReader& read) -> CoreResult<bool> {
                const auto relative = override_path(entry, prefixes[i]);
                if (!relative || final_folder[*relative] != i || done.contains(*relative))
                    return true;
                if (auto placed = place_override(game_dir, *relative, read, previous, next);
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
