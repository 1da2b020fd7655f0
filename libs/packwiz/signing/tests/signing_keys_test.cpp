/*
 * Checks key derivation, key texts and signature files, first against a published RFC 8032 vector
 * and then by reading them back through parse_public_key and verify_unsup_signature. Ed25519
 * signatures are deterministic, so whole outputs can be compared byte for byte. Only the key
 * generation test uses random input. The hex helpers turn the constants into bytes, and
 * decoded_key takes a key text apart again.
 */
#include "packwiz/signing/signing_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base64.hpp"

namespace packwiz {
namespace {

// Reads digit pairs at 2 * i for the 32 seed bytes, so it expects 64 digits and ignores further
// ones.
Ed25519Seed seed_from_hex(std::string_view hex) {
    Ed25519Seed seed{};
    for (std::size_t i = 0; i < seed.size(); ++i) {
        seed[i] =
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
    }
    return seed;
}

std::string unhex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

// Skips the word and its blank, 8 characters for either form. Bad base64 becomes an empty string,
// so the caller's comparison fails instead of the access throwing.
std::string decoded_key(std::string_view text, std::string_view word) {
    EXPECT_TRUE(text.starts_with(std::string(word) + " ")) << text;
    return platform::decode_base64(text.substr(word.size() + 1)).value_or("");
}

// RFC 8032 section 7.1, test 1: the empty message.
const Ed25519Seed rfc_seed =
    seed_from_hex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
const std::string rfc_public =
    unhex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const std::string rfc_signature = unhex(
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b4"
    "6bd25bf5f0595bbe24655141438e7a100b");

// The plain text does not carry the key number; the signify text shows number 0 as eight zero
// bytes.
TEST(SigningKeys, MatchesTheRfcVector) {
    EXPECT_EQ(public_key_text(rfc_seed, 0, false),
              "ed25519 " + platform::encode_base64(rfc_public));
    EXPECT_EQ(public_key_text(rfc_seed, 0, true),
              "signify " + platform::encode_base64("Ed" + std::string(8, '\0') + rfc_public));
    EXPECT_EQ(sign_pack_toml(rfc_seed, 0, SignatureForm::Ed25519, ""), rfc_signature);
}

TEST(SigningKeys, SignatureFilesAndKeyTextsReadBack) {
    const std::string pack = "name = \"Demo\"\npack-format = \"packwiz:1.1.0\"\n";
    std::string changed = pack;
    changed[0] = 'N';
    struct Case {
        std::string name;
        SignatureForm form;
        std::uint64_t key_number;
        // Written out by hand, so the expected bytes do not come from the code under test. It
        // stays empty for ed25519, where it is not read.
        std::string number_bytes;
    };
    const std::vector<Case> cases = {
        {"ed25519", SignatureForm::Ed25519, 5, ""},
        {"signify, key number 0", SignatureForm::Signify, 0, std::string(8, '\0')},
        {"signify, big-endian", SignatureForm::Signify, 0x0102030405060708,
         "\x01\x02\x03\x04\x05\x06\x07\x08"},
        {"signify, largest number", SignatureForm::Signify, ~0ull, std::string(8, '\xff')},
    };
    const Ed25519Seed seed =
        seed_from_hex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool signify = c.form == SignatureForm::Signify;
        const std::string text = public_key_text(seed, c.key_number, signify);
        const std::string file = sign_pack_toml(seed, c.key_number, c.form, pack);
        // Same seed, same key and signature.
        EXPECT_EQ(public_key_text(seed, c.key_number, signify), text);
        EXPECT_EQ(sign_pack_toml(seed, c.key_number, c.form, pack), file);

        const Ed25519Key raw = derive_public_key(seed);
        const std::string raw_bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
        // Both forms hold the same 64 signature bytes and differ only in the wrapping, so the
        // plain output serves to build the expected signify line.
        const std::string raw_signature =
            sign_pack_toml(seed, c.key_number, SignatureForm::Ed25519, pack);
        if (signify) {
            // "signify " is 8 characters, and 42 bytes are 14 full groups of three, hence 56
            // characters without padding.
            EXPECT_EQ(text.size(), 8u + 56u);
            EXPECT_EQ(decoded_key(text, "signify"), "Ed" + c.number_bytes + raw_bytes);
            const std::string line = platform::encode_base64("Ed" + c.number_bytes + raw_signature);
            // 2 + 8 + 64 = 74 bytes need 25 groups, hence 100 characters; the last group holds two
            // bytes and ends in one '='.
            EXPECT_EQ(line.size(), 100u);
            EXPECT_TRUE(line.ends_with('='));
            EXPECT_EQ(file, "untrusted comment: signature from vexora\n" + line + "\n");
        } else {
            // 32 bytes need 11 groups, hence 44 characters, again with one '=' at the end.
            EXPECT_EQ(text.size(), 8u + 44u);
            EXPECT_TRUE(text.ends_with('='));
            EXPECT_EQ(decoded_key(text, "ed25519"), raw_bytes);
            EXPECT_EQ(file.size(), 64u);
            EXPECT_EQ(file, raw_signature);
        }

        const auto key = parse_public_key(text);
        ASSERT_TRUE(key) << key.error().message();
        EXPECT_TRUE(verify_unsup_signature(*key, pack, file));
        EXPECT_FALSE(verify_unsup_signature(*key, changed, file));
        // The other form of the same key refuses this file.
        const auto other_form = parse_public_key(public_key_text(seed, c.key_number, !signify));
        // The key text must parse, so the refusal below comes from the file's form and not from a
        // bad key.
        ASSERT_TRUE(other_form);
        EXPECT_FALSE(verify_unsup_signature(*other_form, pack, file));
    }
}

TEST(SigningKeys, BothKeyTextsCarryTheSameKey) {
    const std::string plain = decoded_key(public_key_text(rfc_seed, 42, false), "ed25519");
    const std::string signify = decoded_key(public_key_text(rfc_seed, 42, true), "signify");
    ASSERT_EQ(signify.size(), 42u);
    // The key follows the 2 tag bytes and the 8 number bytes, so it starts at offset 10.
    EXPECT_EQ(signify.substr(10), plain);
}

TEST(SigningKeys, GeneratedKeysDifferAndSign) {
    const auto first = generate_signing_key();
    const auto second = generate_signing_key();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->seed, second->seed);
    // Two random 64-bit numbers could be equal, but with a chance of only 1 in 2^64.
    EXPECT_NE(first->key_number, second->key_number);
    const auto key = parse_public_key(public_key_text(first->seed, first->key_number, true));
    ASSERT_TRUE(key);
    EXPECT_TRUE(verify_unsup_signature(
        *key, "x", sign_pack_toml(first->seed, first->key_number, SignatureForm::Signify, "x")));
}

// An empty text gives Signify, so the plain form has to be asked for by name.
TEST(SigningKeys, FormFromTheKeyFormatText) {
    EXPECT_EQ(signature_form(" ED25519 "), SignatureForm::Ed25519);
    EXPECT_EQ(signature_form("signify"), SignatureForm::Signify);
    EXPECT_EQ(signature_form(""), SignatureForm::Signify);
}

}  // namespace
}  // namespace packwiz
