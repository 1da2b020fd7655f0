/*
 * Reads a base64-wrapped minisign key file and checks signature files against it through OpenSSL's
 * EVP interface. Both paths decode the outer base64, split the text into lines and decode the
 * inner base64 fields, whose lengths are checked before bytes are copied out. Verification
 * compares key ids, then checks the signature over the message or its digest, then the one over
 * the trusted comment, and returns that comment once both hold.
 */
#include "self_update/minisign.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base64.hpp"

namespace self_update {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// The trailing space belongs to the prefix: its length is cut off to get the exact text that the
// global signature covers.
constexpr std::string_view kTrusted = "trusted comment: ";

// The views point into `text`, so the caller must keep that buffer alive. Empty lines at the end
// are dropped, but those in between stay and count as rows: "a\r\n\nb\n\n" gives "a", "" and "b".
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        out.push_back(line);
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

bool ed25519_verify(const std::array<unsigned char, 32>& public_key, std::string_view signature,
                    std::string_view message) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(),
                                    public_key.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!pkey || !ctx) return false;
    // The digest type is null because Ed25519 hashes internally and OpenSSL accepts no separate
    // digest for it.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    // Only 1 means a match; errors may be negative, so a plain truth test would accept them.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

std::optional<std::string> blake2b512(std::string_view message) {
    std::string digest(64, '\0');
    unsigned int length = 0;
    if (EVP_Digest(message.data(), message.size(), reinterpret_cast<unsigned char*>(digest.data()),
                   &length, EVP_blake2b512(), nullptr) != 1 ||
        length != digest.size())
        return std::nullopt;
    // The 64 raw bytes, not hexadecimal text, since this is what gets verified.
    return digest;
}

}  // namespace

std::string key_id_text(const std::array<unsigned char, 8>& key_id) {
    std::string text;
    // Goes from the last byte to the first: bytes 01 02 03 04 05 06 07 08 give "0807060504030201".
    for (auto it = key_id.rbegin(); it != key_id.rend(); ++it) text += fmt::format("{:02X}", *it);
    return text;
}

std::expected<MinisignKey, std::string> read_minisign_key(std::string_view encoded) {
    const auto file = platform::decode_base64(encoded);
    if (!file) return std::unexpected(std::string("the update signing key is not base64"));
    auto rows = lines(*file);
    if (!rows.empty() && rows.front().starts_with(kUntrusted)) rows.erase(rows.begin());
    if (rows.size() != 1)
        return std::unexpected(std::string("the update signing key is not a minisign public key"));
    const auto bytes = platform::decode_base64(rows.front());
    // 42 bytes are 2 for "Ed", 8 for the key id and 32 for the public key, which the copies below
    // take from offsets 2 and 10.
    if (!bytes || bytes->size() != 42 || !bytes->starts_with("Ed"))
        return std::unexpected(
            std::string("the update signing key is not a minisign Ed25519 public key"));
    MinisignKey key;
    std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
    std::copy_n(bytes->begin() + 10, 32, key.public_key.begin());
    return key;
}

std::expected<std::string, std::string> verify_minisign(const MinisignKey& key,
                                                        std::string_view message,
                                                        std::string_view encoded_signature) {
    const auto file = platform::decode_base64(encoded_signature);
    if (!file) return std::unexpected(std::string("the signature is not base64"));
    const auto rows = lines(*file);
    if (rows.size() != 4 || !rows[0].starts_with(kUntrusted) || !rows[2].starts_with(kTrusted))
        return std::unexpected(std::string("the signature is not a minisign signature file"));
    const auto line = platform::decode_base64(rows[1]);
    // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
    if (!line || line->size() != 74)
        return std::unexpected(std::string("the signature line is not a minisign signature"));
    const std::string_view algorithm = std::string_view(*line).substr(0, 2);
    if (algorithm != "Ed" && algorithm != "ED")
        return std::unexpected(fmt::format("unknown signature algorithm {:?}", algorithm));
    std::array<unsigned char, 8> key_id{};
    std::copy_n(line->begin() + 2, 8, key_id.begin());
    // Compared before verifying, so that a package signed with another key is reported with both
    // ids and not as a plain mismatch.
    if (key_id != key.key_id)
        return std::unexpected(
            fmt::format("the package was signed with key {}, not with the build's key {}",
                        key_id_text(key_id), key_id_text(key.key_id)));
    const std::string_view signature = std::string_view(*line).substr(10);

    std::optional<std::string> digest;
    if (algorithm == "ED") {
        digest = blake2b512(message);
        if (!digest) return std::unexpected(std::string("BLAKE2b-512 is not available"));
    }
    if (!ed25519_verify(key.public_key, signature, digest ? std::string_view(*digest) : message))
        return std::unexpected(std::string("the signature does not match the package"));

    const auto global = platform::decode_base64(rows[3]);
    const std::string_view trusted = rows[2].substr(kTrusted.size());
    // The signed data is the 64 raw signature bytes followed directly by the comment without its
    // prefix. A changed comment therefore fails here even though the message itself verified.
    if (!global || global->size() != 64 ||
        !ed25519_verify(key.public_key, *global, std::string(signature) + std::string(trusted)))
        return std::unexpected(std::string("the signature's trusted comment does not verify"));
    // Copied, because the view points into the local decoded file.
    return std::string(trusted);
}

}  // namespace self_update
