/*
 * Writes pack files below the game folder and decides whether files or bytes have an expected
 * digest. Files on disk are streamed through file_digest, bytes in memory go through hash_hex, and
 * streamed entries arrive as a DigestSet the caller has fed. A relative path is checked before it
 * is joined to the game folder. The match functions answer false for a file that is missing or
 * unreadable, so callers cannot tell that from a changed one.
 */
#include "vexora-core/modpack/game_files.hpp"

#include <algorithm>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"

namespace vexora {

namespace {

// The digest of `kind` among what the set computed, lowercase.
std::string digest_hex(const mossbell::DigestSet& digests, mossbell::DigestKind kind) {
    // SHA-1 has its own accessor in the set; the other kinds are searched in a list. A kind the
    // set did not compute gives empty text.
    if (kind == mossbell::DigestKind::Sha1) return digests.sha1().to_hex();
    const auto& others = digests.others();
    const auto found = std::find_if(others.begin(), others.end(),
                                    [&](const mossbell::Digest& d) { return d.kind == kind; });
    return found == others.end() ? std::string() : found->hex;
}

// The file's digest of `kind` and whether it is empty; nothing when it is not a regular file
// or cannot be read.
std::optional<std::pair<std::string, bool>> file_digest(const std::filesystem::path& file,
                                                        mossbell::DigestKind kind) {
    std::error_code code;
    // This follows links, so a link to a regular file is hashed by its target's content.
    if (!std::filesystem::is_regular_file(file, code)) return std::nullopt;
    auto fd = platform::open_file(file, platform::OpenMode::read);
    if (!fd) return std::nullopt;
    mossbell::DigestSet digests({}, {kind}, kind == mossbell::DigestKind::Sha1);
    if (!digests.ok()) return std::nullopt;
    // One 64 KiB buffer serves every read, so a 150 KiB file needs at least three.
    std::vector<char> buffer(64 * 1024);
    bool empty = true;
    for (;;) {
        const auto n = platform::read_some(fd->get(), buffer.data(), buffer.size());
        // A read error discards the digest so far, so part of a file is never compared as if it
        // were the whole.
        if (!n) return std::nullopt;
        if (*n == 0) break;
        empty = false;
        digests.update(std::string_view(buffer.data(), *n));
    }
    digests.finish();
    return std::pair{digest_hex(digests, kind), empty};
}

}  // namespace

CoreResult<void> write_game_file(const std::filesystem::path& game_dir, std::string_view relative,
                                 std::string_view bytes) {
    if (!platform::check_relative_path(relative))
        return std::unexpected(
            CoreError::io(platform::path_from_text(relative), std::string("unsafe path in pack")));
    const std::filesystem::path target = game_dir / platform::path_from_text(relative);
    const std::filesystem::path folder = target.parent_path();
    std::error_code code;
    // Pack paths may be nested: "config/a/b.toml" needs config/a before the staged file can be
    // written there.
    std::filesystem::create_directories(folder, code);
    if (code) return std::unexpected(CoreError::io(folder, code));
    // The rename alone keeps readers (a running game) from half a file.
    if (auto written = platform::write_staged(target, bytes); !written)
        return std::unexpected(CoreError::io(target, written.error()));
    return {};
}

bool file_matches_sha512(const std::filesystem::path& game_dir, std::string_view relative,
                         const std::optional<std::string>& expected) {
    if (!expected || !platform::check_relative_path(relative)) return false;
    const auto digest =
        file_digest(game_dir / platform::path_from_text(relative), mossbell::DigestKind::Sha512);
    // An empty file is refused even if the expected text is the digest of no bytes;
    // file_matches_record has no such rule.
    return digest && !digest->second && modplatform::same_digest(digest->first, *expected);
}

bool file_matches_record(const std::filesystem::path& game_dir, std::string_view relative,
                         const packwiz::FileRecord& record) {
    if (!platform::check_relative_path(relative) || record.hash.empty()) return false;
    const auto digest = file_digest(game_dir / platform::path_from_text(relative),
                                    record_digest_kind(record.hash_format));
    return digest && modplatform::same_digest(digest->first, record.hash);
}

packwiz::FileRecord sha512_record(std::string_view bytes) {
    return {modplatform::hash_hex("sha512", bytes), "sha512"};
}

bool bytes_match_record(std::string_view bytes, const packwiz::FileRecord& record) {
    // The empty test comes first, so a record without a hash costs no hashing.
    return !record.hash.empty() &&
           modplatform::same_digest(modplatform::hash_hex(record.hash_format, bytes), record.hash);
}

// Names match in exact case, and any other text, an empty one included, means SHA-256. This must
// agree with hash_hex, or the same record would match in memory and fail on disk.
mossbell::DigestKind record_digest_kind(std::string_view format) {
    if (format == "sha1") return mossbell::DigestKind::Sha1;
    if (format == "sha512") return mossbell::DigestKind::Sha512;
    return mossbell::DigestKind::Sha256;
}

// The set must be finished and have computed SHA-512. Otherwise the record's hash is empty, and
// such a record matches nothing later.
packwiz::FileRecord sha512_record(const mossbell::DigestSet& digests) {
    return {digest_hex(digests, mossbell::DigestKind::Sha512), "sha512"};
}

bool digests_match_record(const mossbell::DigestSet& digests, const packwiz::FileRecord& record) {
    return !record.hash.empty() &&
           modplatform::same_digest(digest_hex(digests, record_digest_kind(record.hash_format)),
                                    record.hash);
}

// The slash is part of the test: "saves/world/level.dat" is below it, "saves" and "saves2/a" are
// not.
bool under_saves(std::string_view relative) { return relative.starts_with("saves/"); }

}  // namespace vexora
