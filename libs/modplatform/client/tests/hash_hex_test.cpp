/*
 * Runs hash_hex over a table of format name, input bytes and expected digest. The rows cover the
 * three known names, names that fall back to SHA-256, the empty message and input with a NUL
 * inside.
 */
#include "modplatform/client/hash_hex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace modplatform {
namespace {

// The digests of the three bytes "abc"; the SHA-256 one also serves the rows with unknown names.
constexpr const char* sha1_abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr const char* sha256_abc =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// 128 digits in two adjacent literals, which the language joins into one.
constexpr const char* sha512_abc =
    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
    "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";

TEST(HashHex, KnownDigestsByFormatName) {
    struct Case {
        std::string format;
        // A std::string carries its own length, so a row can hold a NUL. The last row gives the
        // length 3 explicitly, because building from the literal alone would stop at "a".
        std::string bytes;
        std::string digest;
    };
    const std::vector<Case> cases = {
        {"sha1", "abc", sha1_abc},
        {"sha256", "abc", sha256_abc},
        {"sha512", "abc", sha512_abc},
        // Every other name, upper-case spellings included, means SHA-256.
        {"SHA1", "abc", sha256_abc},
        {"SHA512", "abc", sha256_abc},
        {"md5", "abc", sha256_abc},
        {"whatever", "abc", sha256_abc},
        {"", "abc", sha256_abc},
        // The empty message has a digest too.
        {"sha1", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha256", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha512", "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
         "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        // Bytes, not C text: a NUL does not end the buffer.
        {"sha256", std::string("a\0b", 3),
         "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, for instance "md5 of 3 bytes"; EXPECT_EQ then lets the
        // remaining rows run.
        SCOPED_TRACE(c.format + " of " + std::to_string(c.bytes.size()) + " bytes");
        EXPECT_EQ(hash_hex(c.format, c.bytes), c.digest);
    }
}

}  // namespace
}  // namespace modplatform
