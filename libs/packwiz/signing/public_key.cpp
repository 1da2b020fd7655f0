/*
 * Turns the text of a public key into a checked key and tests signature files against it.
 * parse_public_key splits off the type word, decodes the base64 and accepts the key only once it
 * decodes to a curve point; verify_unsup_signature then chooses the raw or the signify form by the
 * alternative the variant holds. Signify data has the tag in bytes 0 and 1, the key number in
 * bytes 2 to 9, and the key or signature from byte 10.
 */
#include "packwiz/signing/public_key.hpp"

#include <algorithm>
#include <string>

#include "packwiz/signing/ed25519.hpp"
#include "platform/base64.hpp"
#include "platform/unicode_space.hpp"
#include "utf8/utf8_text.hpp"

namespace packwiz {

namespace {

constexpr std::string_view kSignifyTag = "Ed";

std::uint64_t read_big_endian(std::string_view bytes) {
    std::uint64_t value = 0;
    // The cast matters where char is signed: 0xFF would otherwise extend to all ones and overwrite
    // the higher bytes. Bytes 01 02 give 258.
    for (const char byte : bytes) value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

// Needs at least 32 bytes; both callers check the size before calling.
modplatform::PackResult<Ed25519Key> curve_point(std::string_view bytes) {
    Ed25519Key key{};
    std::copy_n(bytes.begin(), key.size(), key.begin());
    if (const auto point = ed25519::check_point(key); !point) {
        return std::unexpected(
            modplatform::PackwizError::other("invalid ed25519 public key: " + point.error()));
    }
    return key;
}

}  // namespace

modplatform::PackResult<UnsupPublicKey> parse_public_key(std::string_view text) {
    const std::string_view trimmed = platform::trim_unicode_space(text);
    // `split` is the byte offset of the first space and `space` its length in bytes, which can
    // exceed 1 for spaces outside ASCII. "ed25519 AAAA" gives 7 and 1.
    std::size_t split = 0;
    std::size_t space = 0;
    while (split < trimmed.size() &&
           (space = platform::unicode_space_length(trimmed, split)) == 0) {
        ++split;
    }
    // The text is already trimmed, so an empty one and a lone word both end here.
    if (split == trimmed.size()) {
        return std::unexpected(modplatform::PackwizError::other(
            "public key must be 'ed25519 <base64>' or 'signify <base64>'"));
    }
    const std::string_view word = trimmed.substr(0, split);
    const auto bytes =
        platform::read_base64(platform::trim_unicode_space(trimmed.substr(split + space)));
    if (!bytes) {
        return std::unexpected(
            modplatform::PackwizError::other("invalid base64: " + bytes.error()));
    }
    if (word == "ed25519") {
        if (bytes->size() != 32) {
            return std::unexpected(
                modplatform::PackwizError::other("ed25519 public key must be 32 bytes"));
        }
        auto key = curve_point(*bytes);
        if (!key) return std::unexpected(std::move(key.error()));
        return UnsupEd25519Key{*key};
    }
    if (word == "signify") {
        // 42 is 2 bytes of tag, 8 of key number and 32 of key; bytes after these are not read.
        if (bytes->size() < 42 || !bytes->starts_with(kSignifyTag)) {
            return std::unexpected(
                modplatform::PackwizError::other("not a signify Ed25519 public key"));
        }
        const std::string_view view = *bytes;
        auto key = curve_point(view.substr(10, 32));
        if (!key) return std::unexpected(std::move(key.error()));
        return UnsupSignifyKey{read_big_endian(view.substr(2, 8)), *key};
    }
    return std::unexpected(
        modplatform::PackwizError::other("unknown public key type '" + std::string(word) + "'"));
}

namespace {

bool verify_signify(const UnsupSignifyKey& key, std::string_view signed_bytes,
                    std::string_view file) {
    // This covers the whole file, the comment line included, although that line is otherwise
    // skipped.
    if (!utf8::is_well_formed(file)) return false;
    const std::size_t first_end = file.find('\n');
    if (first_end == std::string_view::npos) return false;
    std::string_view line = file.substr(first_end + 1);
    // Without a second '\n' the find gives npos and the line runs to the end of the file.
    line = line.substr(0, line.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto bytes = platform::read_base64(platform::trim_unicode_space(line));
    // 74 is 2 bytes of tag, 8 of key number and 64 of signature.
    if (!bytes || bytes->size() < 74 || !bytes->starts_with(kSignifyTag)) return false;
    const std::string_view view = *bytes;
    // A signature made under another key number is turned down before any curve arithmetic.
    if (read_big_endian(view.substr(2, 8)) != key.key_number) return false;
    return ed25519::verify(key.key, view.substr(10, 64), signed_bytes);
}

}  // namespace

bool verify_unsup_signature(const UnsupPublicKey& key, std::string_view signed_bytes,
                            std::string_view signature_file) {
    if (const auto* signify = std::get_if<UnsupSignifyKey>(&key)) {
        return verify_signify(*signify, signed_bytes, signature_file);
    }
    // The raw form is exactly 64 bytes, so a file with a trailing newline has 65 and fails.
    return signature_file.size() == 64 &&
           ed25519::verify(std::get<UnsupEd25519Key>(key).key, signature_file, signed_bytes);
}

bool is_signify_key_format(std::string_view key_format) {
    std::string lowered(platform::trim_unicode_space(key_format));
    // Only A to Z are mapped, so the result does not depend on the locale.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lowered != "ed25519";
}

}  // namespace packwiz
