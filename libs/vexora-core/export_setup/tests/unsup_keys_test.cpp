/*
 * Checks how the signing key of an instance, a 32-byte seed with a 64-bit number, is stored, read
 * back, made on first demand and replaced. Hand-written files go through load_unsup_key to fix
 * which contents count as a key, and saved keys are read back and their file text inspected. The
 * public key tests then go through the same stored file: the first request makes the key, and
 * later ones must answer from it. Each test works in a data folder of its own under the instance
 * name "pack", and some put a plain file where a folder is needed to force write errors.
 */
#include "vexora-core/export_setup/unsup_keys.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/base64.hpp"
#include "platform/protection.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// A JSON array of consecutive numbers kept in the byte range: numbers(3) gives "[0,1,2]".
std::string numbers(int count, int first = 0) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + std::to_string((first + i) % 256);
    return out + "]";
}

// The seed as a string, the form in which it can be passed to the base64 encoder and compared with
// file text.
std::string seed_bytes(const StoredUnsupKey& key) { return {key.seed.begin(), key.seed.end()}; }

// A fixed key, so the expected file text can be written out. The seed runs from 200 to 231, which
// still fits a byte.
StoredUnsupKey sample_key() {
    StoredUnsupKey key;
    for (std::size_t i = 0; i < key.seed.size(); ++i)
        key.seed[i] = static_cast<std::uint8_t>(200 + i);
    // Eight different bytes, so a mix-up of byte order would change the number.
    key.key_id = 0x0102030405060708u;
    return key;
}

// Bad base64 gives a marker text instead of an exception. The length or equality checks on the
// result then fail and show it.
std::string decoded(std::string_view text) {
    return platform::decode_base64(text).value_or("<not base64>");
}

class UnsupKeys : public testing::TempHome {
protected:
    // Dereferenced directly because "pack" is a plain name, for which a path is expected.
    fs::path key_file() const { return *unsup_signing_path(data_, "pack"); }
    // Sorted, as directory iteration has no defined order. The instance folder must exist,
    // otherwise the iterator throws.
    std::vector<std::string> instance_entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(key_file().parent_path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(UnsupKeys, ReadsOnlyUsableKeyFiles) {
    const std::string seed = "\"seed\": " + numbers(32);
    // Protects the text for real, so the sealed cases differ only in what was sealed: good base64,
    // too few bytes, or no base64 at all.
    auto sealed = [](std::string_view clear) {
        return "\"" + platform::protect(clear).value() + "\"";
    };
    struct Case {
        std::string text;
        std::optional<std::uint64_t> key_id;  // none: no key
    };
    // A readable key needs exactly 32 seed bytes and a whole, unsigned 64-bit key_id, with no
    // repeated seed and nothing but white space after the object. In the 256 and -1 cases,
    // replace(0, 1, ",") turns "[0,1,...,30]" into ",0,1,...,30]", so the array has the right 32
    // elements and just its first one is out of range.
    const std::vector<Case> cases{
        {"{" + seed + ", \"key_id\": 7}", 7},
        {" \n{" + seed + ", \"key_id\": 18446744073709551615}\n ", 18446744073709551615u},
        {"{\"key_id\": 3, \"note\": {\"x\": [1]}, " + seed + "}", 3},
        {"{\"seed\": " + numbers(31) + ", \"key_id\": 1}", std::nullopt},
        {"{\"seed\": " + numbers(33) + ", \"key_id\": 1}", std::nullopt},
        {"{\"seed\": [256" + numbers(31).replace(0, 1, ",") + ", \"key_id\": 1}", std::nullopt},
        {"{\"seed\": [-1" + numbers(31).replace(0, 1, ",") + ", \"key_id\": 1}", std::nullopt},
        {"{" + seed + ", \"key_id\": -1}", std::nullopt},
        {"{" + seed + ", \"key_id\": 1.5}", std::nullopt},
        {"{" + seed + ", \"key_id\": 1e2}", std::nullopt},
        {"{" + seed + ", \"key_id\": 18446744073709551616}", std::nullopt},
        {"{" + seed + ", \"key_id\": \"7\"}", std::nullopt},
        {"{" + seed + "}", std::nullopt},
        {"{\"key_id\": 7}", std::nullopt},
        {"{\"seed\": null, \"key_id\": 7}", std::nullopt},
        {"{" + seed + ", " + seed + ", \"key_id\": 7}", std::nullopt},
        {"{" + seed + ", \"key_id\": 7} x", std::nullopt},
        {"[" + numbers(32) + ", 7]", std::nullopt},
        {"", std::nullopt},
        // A clear base64 text was never a stored form.
        {"{\"seed\": \"" + platform::encode_base64(std::string(32, 'a')) + "\", \"key_id\": 7}",
         std::nullopt},
        {"{\"seed\": " + sealed(platform::encode_base64(std::string(32, 'a'))) + ", \"key_id\": 9}",
         9},
        {"{\"seed\": " + sealed(platform::encode_base64(std::string(31, 'a'))) + ", \"key_id\": 9}",
         std::nullopt},
        {"{\"seed\": " + sealed("not base64!") + ", \"key_id\": 9}", std::nullopt},
        {"{\"seed\": \"vexora-protected:v1:AAAA\", \"key_id\": 9}", std::nullopt},
    };
    // Runs before the first file is written, so this is the case of no file at all.
    EXPECT_FALSE(load_unsup_key(data_, "pack")) << "no file";
    for (const Case& c : cases) {
        test_kit::write_file(key_file(), c.text);
        auto key = load_unsup_key(data_, "pack");
        // Stops at the first disagreement, so that the key_id below is read only when a key was
        // both expected and found.
        ASSERT_EQ(key.has_value(), c.key_id.has_value()) << c.text;
        if (key) {
            EXPECT_EQ(key->key_id, *c.key_id) << c.text;
        }
    }
    // The table compares key numbers alone. This part checks that the seed bytes arrive unchanged
    // and in order, 0 to 31.
    test_kit::write_file(key_file(), "{" + seed + ", \"key_id\": 7}");
    std::string counted;
    for (int i = 0; i < 32; ++i) counted += static_cast<char>(i);
    EXPECT_EQ(seed_bytes(load_unsup_key(data_, "pack").value()), counted);
}

TEST_F(UnsupKeys, SavedFileHoldsTheSeedProtectedOnly) {
    const StoredUnsupKey key = sample_key();
    ASSERT_TRUE(save_unsup_key(data_, "pack", key));

    const std::string text = test_kit::contents(key_file());
    // The seed must not appear in either readable form: not as base64 text, and not as a number
    // array, which would need a '['.
    EXPECT_EQ(text.find(platform::encode_base64(seed_bytes(key))), std::string::npos) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("{\n  \"seed\": \"vexora-protected:v1:")) << text;
    // The number 0x0102030405060708 in decimal. It is stored in the clear, unlike the seed.
    EXPECT_TRUE(text.ends_with(",\n  \"key_id\": 72623859790382856\n}")) << text;
    struct stat st {};
    ASSERT_EQ(::stat(key_file().c_str(), &st), 0);
    // The mask removes the file type bits. What is left must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(load_unsup_key(data_, "pack"), key);

    StoredUnsupKey other = key;
    other.seed[0] = 1;
    // Zero is an ordinary key number and must not read as "no key".
    other.key_id = 0;
    ASSERT_TRUE(save_unsup_key(data_, "pack", other));
    EXPECT_EQ(load_unsup_key(data_, "pack"), other);
    // The second save replaced the file and left no temporary file beside it.
    EXPECT_EQ(instance_entries(), std::vector<std::string>{"unsup_signing.json"});
}

TEST_F(UnsupKeys, SaveFailuresNameTheirPath) {
    // A plain file in this place makes it impossible to create the instance folder below it.
    test_kit::write_file(data_ / "instances", "a file where the folder goes");
    auto saved = save_unsup_key(data_, "pack", sample_key());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().message().starts_with("i/o error on " +
                                                    (data_ / "instances" / "pack").string()))
        << saved.error().message();
    // Joined to the instances folder, this id would lead to "pack" directly in the data folder, so
    // that path is checked to be absent.
    EXPECT_FALSE(save_unsup_key(data_, "../pack", sample_key()));
    EXPECT_FALSE(fs::exists(data_ / "pack"));
}

TEST_F(UnsupKeys, PublicKeyFormsOfOneKey) {
    // No key exists yet, so this call makes one, and the signify call after it must answer from
    // the same key.
    const std::string ed = instance_unsup_public_key(data_, "pack", "ed25519").value();
    const std::string signify = instance_unsup_public_key(data_, "pack", "signify").value();
    ASSERT_TRUE(ed.starts_with("ed25519 ")) << ed;
    ASSERT_TRUE(signify.starts_with("signify ")) << signify;
    // Both prefixes are 8 characters with their space. The 32 key bytes take 44 base64 characters,
    // one of them padding; the 42 bytes of the signify form take 56 and need none.
    EXPECT_EQ(ed.size(), 8u + 44u);
    EXPECT_EQ(ed.back(), '=');
    EXPECT_EQ(signify.size(), 8u + 56u);

    const StoredUnsupKey key = load_unsup_key(data_, "pack").value();
    // The 42 bytes are the 2 letters "Ed", 8 bytes of key number and the 32 bytes of the public
    // key.
    const std::string tagged = decoded(signify.substr(8));
    ASSERT_EQ(tagged.size(), 42u);
    EXPECT_EQ(tagged.substr(0, 2), "Ed");
    std::uint64_t number = 0;
    // Reads the number with its highest byte first. The cast is needed because a negative char
    // would otherwise fill the upper bits with ones.
    for (char c : tagged.substr(2, 8)) number = number << 8 | static_cast<unsigned char>(c);
    EXPECT_EQ(number, key.key_id);
    EXPECT_EQ(tagged.substr(10), decoded(ed.substr(8)));

    // The format name is trimmed and its letter case ignored.
    for (const char* format : {" ED25519\t", "Ed25519"})
        EXPECT_EQ(instance_unsup_public_key(data_, "pack", format).value(), ed);
    // Whatever is not ed25519 gives the signify form, including an empty or unknown name; there is
    // no error for it.
    for (const char* format : {"", "SIGNIFY", "minisign", "ed25519x"})
        EXPECT_EQ(instance_unsup_public_key(data_, "pack", format).value(), signify) << format;
}

TEST_F(UnsupKeys, FirstCallsAtOnceAnswerTheStoredKey) {
    constexpr int kCalls = 8;
    std::vector<std::string> answers(kCalls);
    // Holds the threads until all eight have arrived, so that their first calls overlap while no
    // key is stored.
    std::latch start(kCalls);
    {
        // The inner block ends by joining the threads, so the answers are complete before they are
        // read below.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kCalls; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread writes to its own element, and the vector has its full size
                // beforehand, so no lock is needed.
                answers[i] = instance_unsup_public_key(data_, "pack", "signify").value();
            });
    }
    const StoredUnsupKey key = load_unsup_key(data_, "pack").value();
    // Equal answers alone would not do: the checks around this one show that the common answer
    // also belongs to the key in the file.
    for (const std::string& answer : answers) EXPECT_EQ(answer, answers[0]);
    EXPECT_EQ(answers[0], instance_unsup_public_key(data_, "pack", "signify").value());
    EXPECT_EQ(ensure_unsup_key(data_, "pack").value(), key);
}

TEST_F(UnsupKeys, UnusableFileIsKeptAsideBeforeANewKey) {
    // A sealed seed of another protection key reads as no key, yet it may be the key players use.
    const std::string foreign = "{\"seed\": \"vexora-protected:v1:AAAA\", \"key_id\": 9}";
    test_kit::write_file(key_file(), foreign);
    const StoredUnsupKey made = ensure_unsup_key(data_, "pack").value();
    EXPECT_EQ(load_unsup_key(data_, "pack"), made);

    auto names = instance_entries();
    // The plain name sorts before the longer one that begins with it, which is why the indices are
    // fixed.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0] == "unsup_signing.json" &&
                names[1].starts_with("unsup_signing.json.unusable-"));
    // The old file must be kept byte for byte, so that it can still be used if its protection key
    // returns.
    EXPECT_EQ(test_kit::contents(key_file().parent_path() / names[1]), foreign);

    // A usable key is answered and left as it is.
    EXPECT_EQ(ensure_unsup_key(data_, "pack").value(), made);
    // Still two entries: a second call neither sets another file aside nor writes a new key.
    EXPECT_EQ(instance_entries().size(), 2u);
}

TEST_F(UnsupKeys, RegenerateReplacesTheKeyEvenWithoutAnInstance) {
    const std::string before = instance_unsup_public_key(data_, "pack", "ed25519").value();
    auto renewed = regenerate_unsup_key(data_, "pack", "ed25519");
    ASSERT_TRUE(renewed) << renewed.error().message();
    EXPECT_NE(*renewed, before);
    // Asking again gives the renewed key, so it was stored and not merely returned.
    EXPECT_EQ(instance_unsup_public_key(data_, "pack", " ed25519 ").value(), *renewed);
    // A usable key is overwritten without a copy, in contrast to the unusable file that
    // ensure_unsup_key sets aside.
    EXPECT_EQ(instance_entries(), std::vector<std::string>{"unsup_signing.json"});

    // An empty format means signify here too, as in instance_unsup_public_key.
    auto signify = regenerate_unsup_key(data_, "pack", "");
    ASSERT_TRUE(signify);
    EXPECT_TRUE(signify->starts_with("signify "));
    EXPECT_EQ(instance_unsup_public_key(data_, "pack", "signify").value(), *signify);
}

TEST_F(UnsupKeys, KeyThatCannotBeStoredIsStillAnsweredButNotRenewed) {
    test_kit::write_file(data_ / "instances", "a file where the folder goes");
    // The caller still gets a public key although it could not be saved. The next call finds
    // nothing stored and makes another, so the two answers differ.
    const std::string first = instance_unsup_public_key(data_, "pack", "signify").value();
    EXPECT_TRUE(first.starts_with("signify "));
    EXPECT_NE(instance_unsup_public_key(data_, "pack", "signify").value(),
              first);  // nothing was stored

    // Renewing reports the write error instead, and no public key is returned.
    auto renewed = regenerate_unsup_key(data_, "pack", "signify");
    ASSERT_FALSE(renewed);
    EXPECT_TRUE(renewed.error().message().starts_with("i/o error on "))
        << renewed.error().message();

    // An id that is not a plain name is refused by the data-folder rule: nothing is written.
    EXPECT_TRUE(instance_unsup_public_key(data_, "..", "ed25519").value().starts_with("ed25519 "));
    // Here the refusal reads as an instance that was not found, not as an i/o error, and no folder
    // appears at the path the id points to.
    auto refused = regenerate_unsup_key(data_, "../escape", "ed25519");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "instance '../escape' was not found");
    EXPECT_FALSE(fs::exists(data_ / "escape"));
}

}  // namespace
}  // namespace vexora
