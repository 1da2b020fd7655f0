/*
 * Checks files the user downloaded by hand, and stores whole files by writing a part file beside
 * the target and renaming it into place. Both public checks share one routine for the content;
 * they differ in how they decide on the zip test and in whether the caller gets a message or a yes
 * or no.
 */
#include "vexora-core/modpack/part_files.hpp"

#include <fstream>

#include "modplatform/client/hash_hex.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

namespace {

// Only A to Z are folded, so the result does not depend on the locale and other bytes must match
// exactly.
bool same_ascii_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The checks in order: not empty, the SHA-1 when one is expected, a whole zip when asked for.
std::optional<std::string> check_manual_bytes(std::string_view bytes,
                                              const std::optional<std::string>& expected_sha1,
                                              bool must_be_zip) {
    if (bytes.empty()) return "manual download is empty (0 bytes) \u2014 please download it again";
    if (expected_sha1 && !expected_sha1->empty()) {
        const std::string got = modplatform::hash_hex("sha1", bytes);
        if (got.size() != expected_sha1->size() || !modplatform::same_digest(got, *expected_sha1))
            return "manual download doesn't match the expected file \u2014 please download it "
                   "again";
    }
    // The archive is opened just to see whether it can be read, then dropped. As the hash is
    // tested first, a truncated file with a known SHA-1 gets the mismatch message, not this one.
    if (must_be_zip && !open_pack_archive(std::string(bytes)))
        return "manual download is corrupt or incomplete \u2014 please download it again";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_manual_download(std::string_view bytes, std::string_view name,
                                                 const std::optional<std::string>& expected_sha1) {
    const std::size_t dot = name.rfind('.');
    // A name without a dot counts as its own extension, so a bare "jar" gets the zip test here.
    const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    return check_manual_bytes(
        bytes, expected_sha1,
        same_ascii_word(extension, "zip") || same_ascii_word(extension, "jar"));
}

bool manual_file_matches(const std::filesystem::path& file, std::string_view expected_sha1) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) return false;
    auto bytes = platform::read_file(file);
    if (!bytes) return false;
    // The path's ending decides the zip test: a bare "jar" with no dot is not a jar here.
    const std::string text = display_path(file);
    // Shorter texts are taken whole, because size() - 4 would wrap around and substr would throw.
    // For "a/b.jar", 7 characters long, the tail starts at 3 and is ".jar".
    const std::string_view tail =
        std::string_view(text).substr(text.size() < 4 ? 0 : text.size() - 4);
    const bool must_be_zip = same_ascii_word(tail, ".zip") || same_ascii_word(tail, ".jar");
    // No message means the checks passed, hence the negation.
    return !check_manual_bytes(*bytes, std::string(expected_sha1), must_be_zip);
}

std::filesystem::path part_file_path(const std::filesystem::path& target) {
    const std::string name = platform::path_text(target.filename());
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "pack.tar.gz" gives "pack.tar.part". A leading dot starts no
    // extension, so ".env" gives ".env.part".
    const std::string part =
        (dot == std::string::npos || dot == 0) ? name + ".part" : name.substr(0, dot) + ".part";
    return target.parent_path() / platform::path_from_text(part);
}

std::expected<void, std::error_code> write_file_via_part(const std::filesystem::path& target,
                                                         std::string_view bytes) {
    std::error_code code;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), code);
        if (code) return std::unexpected(code);
    }
    const std::filesystem::path part = part_file_path(target);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::unexpected(std::error_code(errno ? errno : EIO, std::generic_category()));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk may show up only now; the stream has
        // to be tested after it and before the rename.
        out.close();
        if (!out)
            return std::unexpected(std::error_code(errno ? errno : EIO, std::generic_category()));
    }
    std::filesystem::rename(part, target, code);
    if (code) return std::unexpected(code);
    return {};
}

}  // namespace vexora
