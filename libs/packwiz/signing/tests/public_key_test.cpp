/*
 * Runs public key texts, signature files and key-format words through the parser, the verifier and
 * the format check, and compares each outcome with a table. OpenSslKey supplies fresh random keys
 * and signatures, and small helpers wrap their bytes in the ed25519 and signify layouts. Since the
 * keys differ on each run, the expectations rest on lengths, positions and error texts, not on
 * fixed key bytes. Fixed byte patterns appear only where a key must be refused, or accepted, for a
 * property of the curve point. Each table row runs under its name as a trace, so a failure tells
 * which row broke.
 */
#include "packwiz/signing/public_key.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base64.hpp"

namespace packwiz {
namespace {

// A key made by OpenSSL alone, so the checks are not tested against our own signing.
class OpenSslKey {
public:
    // pkey_ is declared before public_key_, and both are initialised before the body runs, so the
    // raw key bytes can be copied straight into the array. `length` goes in as the room in the
    // buffer and comes back as the bytes written.
    OpenSslKey() : pkey_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {
        std::size_t length = public_key_.size();
        EXPECT_EQ(EVP_PKEY_get_raw_public_key(pkey_.get(), public_key_.data(), &length), 1);
    }

    const Ed25519Key& public_key() const { return public_key_; }
    // The explicit size keeps zero bytes, which a random key may contain; building from the
    // pointer alone would stop at the first one.
    std::string public_bytes() const {
        return {reinterpret_cast<const char*>(public_key_.data()), public_key_.size()};
    }

    // Ed25519 is a one-shot scheme in OpenSSL: the whole message goes to one EVP_DigestSign call,
    // with no update steps before it.
    std::string sign(std::string_view message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
        std::string signature(64, '\0');
        std::size_t length = signature.size();
        // The digest argument must be null, because Ed25519 does its own hashing and OpenSSL
        // refuses a named digest for it.
        EXPECT_EQ(EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey_.get()), 1);
        EXPECT_EQ(
            EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()),
            1);
        return signature;
    }

private:
    // The unique_ptr owns the private key and makes this class move-only, so the tests build each
    // key in place.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey_;
    Ed25519Key public_key_{};
};

// Fills from the last byte backwards, the cast keeping the low 8 bits of each step: 0x0102 gives
// six zero bytes, then 01, then 02.
std::string big_endian(std::uint64_t value) {
    std::string bytes(8, '\0');
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value);
    return bytes;
}

std::string b64(std::string_view bytes) { return platform::encode_base64(bytes); }

// Starts from 32 zero bytes and sets the given offsets. An encoded key holds y in little-endian
// order, so offset 0 is its lowest byte, and the top bit of offset 31 is the sign of x.
std::string key_bytes(std::initializer_list<std::pair<std::size_t, unsigned char>> set) {
    std::string bytes(32, '\0');
    for (const auto& [at, value] : set) bytes[at] = static_cast<char>(value);
    return bytes;
}

// 0x02 then zeros: y = 2 has no x on the curve.
const std::string not_a_point = key_bytes({{0, 0x02}});
// y = 2^255 - 19, the field prime itself.
const std::string y_is_prime = [] {
    // In little-endian order 2^255 - 19 is ed, thirty times ff, then 7f. The 7f also leaves the
    // sign bit clear, so the size of y is the only thing wrong with this key.
    std::string bytes(32, '\xff');
    bytes[0] = '\xed';
    bytes[31] = '\x7f';
    return bytes;
}();
// y = 1 gives x = 0, which has no negative.
const std::string negative_zero = key_bytes({{0, 0x01}, {31, 0x80}});

// Expected for each text that does not split into two words, the empty one included.
const std::string kOneWord = "public key must be 'ed25519 <base64>' or 'signify <base64>'";

TEST(ParsePublicKey, KeyTexts) {
    const OpenSslKey key;
    const std::string raw = key.public_bytes();
    // 2 tag bytes, 8 number bytes and 32 key bytes make 42. The number has eight different bytes,
    // so a swapped byte order would show.
    const std::string signify = "Ed" + big_endian(0x0102030405060708) + raw;
    struct Case {
        std::string name;
        std::string text;
        // No value means that the text must be refused with exactly `error`.
        std::optional<UnsupPublicKey> key;
        std::string error;
    };
    // 32 bytes encode to 44 characters, the last one '='. Cutting to 43 breaks the length rule,
    // while 42 characters plus "B=" keep the length, but B is 000001 and sets a bit that no byte
    // uses. The "rsa" row shows that the base64 is decoded before the word is judged: the bad
    // character is reported, not the unknown type.
    const std::vector<Case> cases = {
        {"plain", "ed25519 " + b64(raw), UnsupEd25519Key{key.public_key()}, ""},
        {"blanks around and between", "  \t ed25519    " + b64(raw) + " \r\n",
         UnsupEd25519Key{key.public_key()}, ""},
        {"a Unicode space splits", "ed25519\u3000" + b64(raw), UnsupEd25519Key{key.public_key()},
         ""},
        {"signify", "signify " + b64(signify),
         UnsupSignifyKey{0x0102030405060708, key.public_key()}, ""},
        {"signify ignores bytes after the key", "signify " + b64(signify + "xyz"),
         UnsupSignifyKey{0x0102030405060708, key.public_key()}, ""},
        {"capitals are another word", "ED25519 " + b64(raw), std::nullopt,
         "unknown public key type 'ED25519'"},
        {"unknown word", "minisign " + b64(raw), std::nullopt,
         "unknown public key type 'minisign'"},
        {"one word", "ed25519", std::nullopt, kOneWord},
        {"one word with blanks", "  ed25519  ", std::nullopt, kOneWord},
        {"empty", "", std::nullopt, kOneWord},
        {"31 bytes", "ed25519 " + b64(raw.substr(1)), std::nullopt,
         "ed25519 public key must be 32 bytes"},
        {"33 bytes", "ed25519 " + b64(raw + "x"), std::nullopt,
         "ed25519 public key must be 32 bytes"},
        {"signify bytes under ed25519", "ed25519 " + b64(signify), std::nullopt,
         "ed25519 public key must be 32 bytes"},
        {"base64 before the word", "rsa not*base", std::nullopt,
         "invalid base64: invalid character '*' at offset 3"},
        {"unpadded base64", "ed25519 " + b64(raw).substr(0, 43), std::nullopt,
         "invalid base64: length 43 is not a multiple of 4"},
        {"stray bits", "ed25519 " + b64(raw).substr(0, 42) + "B=", std::nullopt,
         "invalid base64: the last group has unused bits set"},
        {"lower-case ed tag", "signify " + b64("ed" + signify.substr(2)), std::nullopt,
         "not a signify Ed25519 public key"},
        {"signify too short", "signify " + b64(signify.substr(0, 41)), std::nullopt,
         "not a signify Ed25519 public key"},
        {"not a point", "ed25519 " + b64(not_a_point), std::nullopt,
         "invalid ed25519 public key: no point of the curve has its y coordinate"},
        {"y not below the prime", "ed25519 " + b64(y_is_prime), std::nullopt,
         "invalid ed25519 public key: its y coordinate is not below 2^255 - 19"},
        {"x zero with its sign bit", "ed25519 " + b64(negative_zero), std::nullopt,
         "invalid ed25519 public key: its x coordinate is 0 but its sign bit is set"},
        {"signify key not a point", "signify " + b64("Ed" + big_endian(1) + not_a_point),
         std::nullopt, "invalid ed25519 public key: no point of the curve has its y coordinate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse_public_key(c.text);
        if (c.key) {
            // ASSERT leaves the test here, so the dereference below is not reached without a
            // value.
            ASSERT_TRUE(parsed) << parsed.error().message();
            EXPECT_EQ(*parsed, *c.key);
        } else {
            ASSERT_FALSE(parsed);
            EXPECT_EQ(parsed.error().kind(), modplatform::PackwizError::Kind::Other);
            EXPECT_EQ(parsed.error().message(), c.error);
        }
    }
}

// Half of the keys have an odd x and every one must decode: a wrong constant or exponent in the
// point decoding refuses some of them.
TEST(ParsePublicKey, AcceptsEveryKeyOpenSslMakes) {
    // The sign of x is random per key, so the chance that 64 keys all share one sign, leaving half
    // of the decoding untried, is negligible.
    for (int i = 0; i < 64; ++i) {
        const OpenSslKey key;
        const auto parsed = parse_public_key("ed25519 " + b64(key.public_bytes()));
        ASSERT_TRUE(parsed) << b64(key.public_bytes()) << ": " << parsed.error().message();
    }
    // y = 1 with x = 0: the neutral point is on the curve.
    EXPECT_TRUE(parse_public_key("ed25519 " + b64(key_bytes({{0, 0x01}}))));
}

// With a 64-byte signature the second line holds 2 + 8 + 64 = 74 bytes before encoding. `line_end`
// closes both lines, so one argument turns the whole file into its Windows form.
std::string signify_file(std::uint64_t key_number, std::string_view signature,
                         std::string_view line_end = "\n") {
    return "untrusted comment: verify with pack.pub" + std::string(line_end) +
           b64("Ed" + big_endian(key_number) + std::string(signature)) + std::string(line_end);
}

TEST(VerifyUnsupSignature, BothForms) {
    const OpenSslKey key;
    const OpenSslKey other;
    const std::string pack = "name = \"Demo\"\n\n[index]\nfile = \"index.toml\"\n";
    const std::string signature = key.sign(pack);
    std::string changed = pack;
    // Offset 8 is the D of Demo, so the text stays well-formed TOML and only the signature can
    // tell the difference.
    changed[8] = 'X';
    std::string crlf_pack = "name = \"Demo\"\r\n\r\n[index]\r\nfile = \"index.toml\"\r\n";
    std::string changed_signature = signature;
    // XOR changes the byte whatever its random value is; assigning a constant could by chance
    // leave it as it was.
    changed_signature[63] ^= 0x01;
    const UnsupPublicKey plain = UnsupEd25519Key{key.public_key()};
    // The rows use 77 as the matching number. Number 78 is refused although the key bytes and the
    // signature are right.
    const UnsupPublicKey signify = UnsupSignifyKey{77, key.public_key()};
    struct Case {
        std::string name;
        UnsupPublicKey key;
        std::string message;
        std::string file;
        bool valid;
    };
    // The verdict is a plain bool, so a malformed file and a wrong signature look alike. The plain
    // form wants exactly 64 bytes, and even a trailing line break spoils it. The signify form
    // reads the second line only, needs at least 74 decoded bytes (63 signature bytes give 73) and
    // ignores what follows them, yet a byte that is not UTF-8 in the comment line still refuses
    // the file.
    const std::vector<Case> cases = {
        {"raw signature", plain, pack, signature, true},
        {"one changed byte of pack.toml", plain, changed, signature, false},
        {"other line ends of pack.toml", plain, crlf_pack, signature, false},
        {"one changed byte of the signature", plain, pack, changed_signature, false},
        {"another key's signature", plain, pack, other.sign(pack), false},
        {"a signify file under an ed25519 key", plain, pack, signify_file(77, signature), false},
        {"base64 of the signature", plain, pack, b64(signature), false},
        {"65 bytes", plain, pack, signature + "\n", false},
        {"63 bytes", plain, pack, signature.substr(0, 63), false},
        {"empty", plain, pack, "", false},
        {"signify file", signify, pack, signify_file(77, signature), true},
        {"Windows line ends", signify, pack, signify_file(77, signature, "\r\n"), true},
        {"no line end after the signature", signify, pack,
         "c\n" + b64("Ed" + big_endian(77) + signature), true},
        {"blanks around the line, later lines and bytes ignored", signify, pack,
         "c\n  " + b64("Ed" + big_endian(77) + signature + "extra") + "\t\nmore\n", true},
        {"another key number, same key bytes", signify, pack, signify_file(78, signature), false},
        {"one changed byte of pack.toml, signify", signify, changed, signify_file(77, signature),
         false},
        {"lower-case tag", signify, pack, "c\n" + b64("ed" + big_endian(77) + signature) + "\n",
         false},
        {"73 bytes", signify, pack, signify_file(77, signature.substr(0, 63)), false},
        {"one line only", signify, pack, b64("Ed" + big_endian(77) + signature), false},
        {"second line empty", signify, pack, "c\n\n" + b64("Ed" + big_endian(77) + signature),
         false},
        {"not base64", signify, pack, "c\n" + b64("Ed" + big_endian(77) + signature) + "*\n",
         false},
        {"not UTF-8", signify, pack, "c\xff\n" + b64("Ed" + big_endian(77) + signature) + "\n",
         false},
        {"raw signature under a signify key", signify, pack, signature, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verify_unsup_signature(c.key, c.message, c.file), c.valid);
    }
}

// Takes the parsed key directly to the verifier, with the largest key number, eight ff bytes, on
// both sides.
TEST(VerifyUnsupSignature, KeyTextToVerdict) {
    const OpenSslKey key;
    const std::string pack = "";  // an empty pack.toml is still a message
    const auto parsed =
        parse_public_key("signify " + b64("Ed" + big_endian(~0ull) + key.public_bytes()));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(verify_unsup_signature(*parsed, pack, signify_file(~0ull, key.sign(pack))));
}

// Blanks around the word and letter case do not matter here, unlike in parse_public_key, which
// refuses "ED25519". A blank inside the word does count, and everything else, even an empty text,
// selects signify.
TEST(IsSignifyKeyFormat, OnlyEd25519IsPlain) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ed25519", false}, {" Ed25519 ", false}, {"ED25519\n", false}, {"signify", true},
        {"minisign", true}, {"", true},           {"ed 25519", true},   {"ed25519x", true},
    };
    for (const auto& [text, signify] : cases) {
        EXPECT_EQ(is_signify_key_format(text), signify) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace packwiz
