#pragma once
// Game files a pack places: written below the game folder through a renamed sibling, and
// checked against the digests a pack or the install state gives for them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "mossbell/download/digest_set.hpp"
#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Writes game_dir/relative through a sibling "<file>.part.<pid>.<n>" renamed over the target, so
// a failed write keeps the previous file whole. A path that fails platform::check_relative_path
// is refused with Io "i/o error on {relative}: unsafe path in pack" and nothing is written;
// other failures are Io on the folder or the file.
CoreResult<void> write_game_file(const std::filesystem::path& game_dir, std::string_view relative,
                                 std::string_view bytes);

// Files are hashed as they are read, a piece at a time, whatever their size.

// Whether game_dir/relative exists, is not empty and has this SHA-512 (letter case aside).
// False without an expected text and for a path the pack may not name.
bool file_matches_sha512(const std::filesystem::path& game_dir, std::string_view relative,
                         const std::optional<std::string>& expected);

// Whether game_dir/relative still holds what `record` says, hashed in the record's format.
bool file_matches_record(const std::filesystem::path& game_dir, std::string_view relative,
                         const packwiz::FileRecord& record);

// A SHA-512 FileRecord of `bytes`.
packwiz::FileRecord sha512_record(std::string_view bytes);

// Whether `bytes` have the record's hash in the record's format; an empty hash never matches.
bool bytes_match_record(std::string_view bytes, const packwiz::FileRecord& record);

// Bytes that stream by (an archive's entry) are hashed by a DigestSet: the kind that hash_hex
// takes for a record's format, the SHA-512 record of what it computed, and whether it computed
// the record's hash (it must have computed the record's kind).
mossbell::DigestKind record_digest_kind(std::string_view format);
packwiz::FileRecord sha512_record(const mossbell::DigestSet& digests);
bool digests_match_record(const mossbell::DigestSet& digests, const packwiz::FileRecord& record);

// Whether a pack path lies below saves/, whose files a pack never replaces nor removes.
bool under_saves(std::string_view relative);

}  // namespace vexora
