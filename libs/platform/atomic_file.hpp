#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

struct AtomicOptions {
    // Exact permission bits of the new file; without it, 0644 less the umask.
    std::optional<unsigned> mode;
    // Name of the temporary file beside the target, as UTF-8 text; empty:
    // "<name>.tmp-<pid>-<nanos>".
    std::string temp_name;
    // False for files that may be lost, such as answer caches: no sync, only the rename, so
    // readers still never see half a file.
    bool durable = true;
};

// Replaces `target` with `bytes` so that readers see either the old or the new content, and
// the new content survives a crash once this returns: a temporary file in the same folder is
// written, synced and renamed over the target, then the folder is synced. On failure the
// temporary file is removed and the target is untouched. A `target` that is a symbolic link
// (or a chain of them, relative ones read from their link's folder) is written where it
// leads, so the link stays: the temporary file goes beside the final file, which is made when
// the link dangles. The error carries no path: the caller names the target in its own message.
std::expected<void, std::error_code> atomic_replace(const std::filesystem::path& target,
                                                    std::string_view bytes,
                                                    const AtomicOptions& options = {});

// Makes `target` with `bytes` only when nothing has that name yet, with the guarantees of
// atomic_replace: the synced temporary file is linked into place rather than renamed, so of
// writers racing for one name, in any process, exactly one makes it and the others fail with
// std::errc::file_exists, leaving what the winner wrote. Links at `target` are not followed.
std::expected<void, std::error_code> atomic_create(const std::filesystem::path& target,
                                                   std::string_view bytes,
                                                   const AtomicOptions& options = {});

// Where a write to `target` lands, as atomic_replace finds it: the end of its chain of
// symbolic links (relative ones read from their link's folder), so that a writer that renames
// its own file over the result keeps a shared file's link.
std::expected<std::filesystem::path, std::error_code> write_target(
    const std::filesystem::path& target);

// Removes what atomic_replace leaves behind when its process dies before the rename: regular
// files directly in `folder` (not below it) named "<name>.tmp-<pid>-<digits>" whose pid names
// no running process. Files of a live writer, and every other entry, stay. Answers how many
// were removed; fails only when the folder cannot be listed.
std::expected<std::size_t, std::error_code> remove_stale_temporaries(
    const std::filesystem::path& folder);
// The same, of the temporaries named after one of `heads` only (what a name holds before
// ".tmp-": the target's file name, or what a writer with a temp_name of its own puts there):
// where users keep files of their own, a name that looks temporary may still be theirs.
std::expected<std::size_t, std::error_code> remove_stale_temporaries_of(
    const std::filesystem::path& folder, const std::set<std::string, std::less<>>& heads);

// The whole content of a file.
std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path);

}  // namespace platform
