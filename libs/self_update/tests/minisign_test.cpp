/*
 * Signs a package with TestSigner keys and checks that read_minisign_key and verify_minisign
 * accept what the signer wrote. Key parsing comes first, since verification needs the parsed key.
 * A good signature yields the trusted comment as its value, and a refused one yields a text that
 * names the cause. The altered inputs are matched on a part of that text, so a refusal for the
 * wrong reason also fails the test.
 */
#include "self_update/minisign.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base64.hpp"
#include "self_update/testing/test_signer.hpp"

namespace self_update {
namespace {

using testing::TestSigner;

// Rebuilds a signature file with one of its four lines replaced.
std::string with_line(const std::string& encoded, std::size_t index, const std::string& line) {
    std::string text = *platform::decode_base64(encoded);
    std::vector<std::string> rows;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // For a last row without a newline, `end` is npos and the count is huge; substr cuts it to
        // what is left.
        rows.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    // `at` throws on an index past the last row, so a wrong index cannot write outside the vector.
    rows.at(index) = line;
    std::string joined;
    for (const auto& row : rows) joined += row + "\n";
    return platform::encode_base64(joined);
}

TEST(Minisign, ReadsTheKeyThatMinisignWrote) {
    TestSigner signer;
    auto key = read_minisign_key(signer.pubkey());
    ASSERT_TRUE(key) << key.error();
    // The key file's comment names the same id, without leading zeros.
    const std::string file = *platform::decode_base64(signer.pubkey());
    std::string id = key_id_text(key->key_id);
    // An id "0012AB" has its first non-zero digit at 2 and becomes "12AB". An id of zeros only
    // finds npos, so the minimum with size() - 1 keeps one "0".
    id.erase(0, std::min(id.find_first_not_of('0'), id.size() - 1));
    EXPECT_NE(file.find("public key " + id + "\n"), std::string::npos) << file;
}

TEST(Minisign, RefusesWhatIsNoKey) {
    // The inputs get further into the parser one by one: no second line, then a second line that
    // decodes to only two bytes, then one of 42 bytes, the length of a minisign key, but with the
    // wrong algorithm mark.
    for (const std::string& text :
         {std::string(""), std::string("not base64!"),
          platform::encode_base64("untrusted comment: x\n"),
          platform::encode_base64("untrusted comment: x\nRWQ=\n"),
          platform::encode_base64("untrusted comment: x\n" +
                                  platform::encode_base64(std::string(42, 'x')) + "\n")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_minisign_key(text));
    }
}

TEST(Minisign, VerifiesHashedAndLegacySignaturesAndRefusesEveryAlteration) {
    TestSigner signer, stranger;
    const MinisignKey key = *read_minisign_key(signer.pubkey());
    const std::string package = "the new launcher\n" + std::string(100000, '\x7f');
    const std::string hashed = signer.sign(package);
    const std::string legacy = signer.sign(package, true);

    EXPECT_EQ(verify_minisign(key, package, hashed), TestSigner::kRelease);
    EXPECT_EQ(verify_minisign(key, package, legacy), TestSigner::kRelease);

    std::string tampered = package;
    // Turns the 'e' at index 5 into 'd', so the length stays the same and only the content
    // differs.
    tampered[5] ^= 1;
    const std::string signature_line = *platform::decode_base64(hashed);
    // Replacing row 2 leaves the package's own signature matching, so that case reaches the
    // separate check of the trusted comment.
    struct Case {
        std::string name, message, signature, error;
    } cases[] = {
        {"one bit of the package", tampered, hashed, "the signature does not match the package"},
        {"a longer package", package + "x", legacy, "the signature does not match the package"},
        {"the trusted comment", package, with_line(hashed, 2, "trusted comment: timestamp:1"),
         "the signature's trusted comment does not verify"},
        {"another key", package, stranger.sign(package), "not with the build's key"},
        {"no signature file", package, platform::encode_base64("hello"),
         "not a minisign signature file"},
        {"not base64", package, "%%%", "the signature is not base64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto verified = verify_minisign(key, c.message, c.signature);
        // Must stop the test here: calling error() on a result that holds a value is undefined.
        ASSERT_FALSE(verified);
        EXPECT_NE(verified.error().find(c.error), std::string::npos) << verified.error();
    }
}

}  // namespace
}  // namespace self_update
