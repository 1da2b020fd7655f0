/*
 * Tests the steps that bring a pack file into the data folder, and the metadata that goes with a
 * pack. write_temp_pack stores bytes in a fresh "drop-" folder under imported;
 * extract_packwiz_pack unpacks a zip into a "pw-" folder there and returns the file URL of the
 * chosen pack.toml. The tests look at the folder tree left behind as well as at the result, since
 * a failed extraction may leave files. The last tests cover reading PackInstallMeta from JSON,
 * deriving the share config's address, and filling an Instance from shared parameters.
 */
#include "vexora-core/modpack/pack_files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/git_hosts/share_config.hpp"
#include "vexora-core/modpack/packwiz_instance.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::ZipEntry;

// Every file and folder below `root`, relative, with "/" after folders.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> out;
    // A missing root gives the same empty set as an empty folder, so tests that need to tell them
    // apart call fs::exists themselves.
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.insert(fs::relative(e.path(), root).generic_string() + (e.is_directory() ? "/" : ""));
    return out;
}

// The one "pw-N" folder under imported, or an empty path.
fs::path only_pw_folder(const fs::path& data_dir) {
    std::vector<fs::path> found;
    if (fs::exists(data_dir / "imported"))
        for (const auto& e : fs::directory_iterator(data_dir / "imported"))
            found.push_back(e.path());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The caller therefore goes on with an empty path when nothing was
    // found.
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? fs::path() : found.front();
}

TEST(TempPackName, TakesTheLastComponentOrFallsBack) {
    // Both slashes separate components on every platform, and one at the end is dropped: "mods/"
    // gives "mods". A result that is empty, a dot name, a bare drive or only white space becomes
    // "pack.zip", yet white space around a real name is kept.
    const struct {
        std::string filename;
        std::string name;
    } cases[] = {
        {"D:\\packs\\My Pack.mrpack", "My Pack.mrpack"},
        {"/home/u/Downloads/pack.mrpack", "pack.mrpack"},
        {"", "pack.zip"},
        {".", "pack.zip"},
        {"..", "pack.zip"},
        {"a/..", "pack.zip"},
        {"C:/", "pack.zip"},
        {"C:", "pack.zip"},
        {"/", "pack.zip"},
        {"   ", "pack.zip"},
        {"dir/\u3000", "pack.zip"},  // Unicode white space only
        {"mods/", "mods"},
        {" spaced name ", " spaced name "},  // not trimmed
        {"a\\b/c.zip", "c.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(temp_pack_name(c.filename), c.name) << '"' << c.filename << '"';
}

class PackFiles : public ::testing::Test {
protected:
    test_kit::TempDir temp_{"vexora-pack-files"};
    // Must be declared after temp_, whose path its initialiser reads. The folder itself is not
    // created here, so a test can tell whether the code under test made it.
    fs::path data_ = temp_.path() / "data";

    // The archive goes beside data_, not into it, so that tree(data_) shows only what the
    // extraction wrote.
    fs::path write_zip(const std::string& name, std::vector<ZipEntry> entries) {
        const fs::path file = temp_.path() / name;
        test_kit::write_file(file, test_kit::zip(entries));
        return file;
    }
};

TEST_F(PackFiles, WriteTempPackStoresTheBytesInAFolderOfItsOwn) {
    const std::vector<std::uint8_t> bytes{0, 1, 254, 255};
    auto first = write_temp_pack(data_, "D:\\packs\\My Pack.mrpack", bytes);
    auto empty = write_temp_pack(data_, "empty.zip", {});
    ASSERT_TRUE(first) << first.error().message();
    ASSERT_TRUE(empty) << empty.error().message();
    const fs::path file(*first);
    EXPECT_EQ(file.filename(), "My Pack.mrpack");
    EXPECT_EQ(file.parent_path().parent_path(), data_ / "imported");
    const std::string folder = file.parent_path().filename().string();
    ASSERT_TRUE(folder.starts_with("drop-")) << folder;
    // The search starts at 5, just past "drop-", so npos means that no character other than a
    // digit follows the prefix.
    EXPECT_EQ(folder.find_first_not_of("0123456789", 5), std::string::npos) << folder;
    // The length 4 is given because the first byte is NUL, at which a plain C string would end.
    EXPECT_EQ(test_kit::contents(file), std::string("\0\1\xfe\xff", 4));
    EXPECT_EQ(test_kit::contents(*empty), "");
    // Each call gets its own folder, so two packs of the same name cannot overwrite one another.
    EXPECT_NE(fs::path(*empty).parent_path(), file.parent_path());
}

TEST_F(PackFiles, WriteTempPackRefusesANameHoldingNul) {
    // The length 7 keeps the NUL and what follows it; without it the name would be just "a".
    const std::string name("a\0b.zip", 7);
    auto written = write_temp_pack(data_, name, std::vector<std::uint8_t>{1});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind(), CoreError::Kind::Io);
    // The error carries the full name, compared over all 7 bytes and not as a C string.
    EXPECT_EQ(written.error().path().filename().native(), name);
    // The folder was made; nothing was created under a name cut at the NUL.
    const auto files = tree(data_ / "imported");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files.begin()->starts_with("drop-"));
    EXPECT_TRUE(files.begin()->ends_with("/"));
}

TEST_F(PackFiles, ExtractChoosesTheShallowestPackTomlThenTheEarliest) {
    // Depth is counted after backslashes become slashes: "z\pack.toml" is one folder deep and
    // beats "x/y/pack.toml" at two. At equal depth the order in the archive decides, not the
    // alphabet, so "b/" wins over "a/". The file name must match whole, which rules out
    // "notpack.toml".
    const struct {
        std::vector<std::string> names;
        std::string chosen;
    } cases[] = {
        {{"sub/pack.toml", "pack.toml"}, "pack.toml"},
        {{"b/pack.toml", "a/pack.toml"}, "b/pack.toml"},
        {{"x/y/pack.toml", "z\\pack.toml"}, "z/pack.toml"},
        {{"notpack.toml", "deep/er/pack.toml"}, "deep/er/pack.toml"},
    };
    for (const auto& c : cases) {
        // only_pw_folder expects exactly one folder, so the one from the previous case has to go
        // first.
        fs::remove_all(data_);
        std::vector<ZipEntry> entries;
        for (const auto& n : c.names) entries.push_back({n, "name = \"" + n + "\"\n"});
        auto url = extract_packwiz_pack(data_, write_zip("choice.zip", entries));
        ASSERT_TRUE(url) << url.error().message();
        const fs::path folder = only_pw_folder(data_);
        EXPECT_EQ(*url, "file://" + (folder / c.chosen).string()) << c.chosen;
    }
}

TEST_F(PackFiles, ExtractWritesOnlyRegularFilesInsideItsFolder) {
    auto url =
        extract_packwiz_pack(data_, write_zip("hostile.zip", {
                                                                 {"../x.txt", "up"},
                                                                 {"/x.txt", "root"},
                                                                 {"C:\\x.txt", "drive"},
                                                                 {"a/../../x.txt", "climbs"},
                                                                 {"mods/", "", true},
                                                                 {"empty/", "", true},
                                                                 {"mods/a.jar", "jar"},
                                                                 {"a/../b.txt", "stays"},
                                                                 {"config\\c.txt", "back"},
                                                                 {"link", "", false, "/etc/passwd"},
                                                                 {"pack.toml", "name = \"p\"\n"},
                                                             }));
    ASSERT_TRUE(url) << url.error().message();
    const fs::path folder = only_pw_folder(data_);
    // "a/../b.txt" ends up at the top but leaves the folder "a/" behind. The entry "empty/" makes
    // no folder; "mods/" exists because a file lies in it. The link is skipped without failing the
    // extraction.
    EXPECT_EQ(tree(folder), (std::set<std::string>{"a/", "b.txt", "config/", "config/c.txt",
                                                   "mods/", "mods/a.jar", "pack.toml"}));
    EXPECT_EQ(test_kit::contents(folder / "mods/a.jar"), "jar");
    // Nothing beside the one folder, nor above the data folder.
    EXPECT_EQ(tree(data_).size(), tree(folder).size() + 2);
    EXPECT_FALSE(fs::exists(temp_.path() / "x.txt"));
    // Joined to the pack's folder unchecked, both "../x.txt" and "a/../../x.txt" would land here.
    EXPECT_FALSE(fs::exists(data_ / "imported" / "x.txt"));
}

TEST_F(PackFiles, ExtractFailures) {
    // Without pack.toml every entry is still written; an empty zip makes no folder at all.
    auto none =
        extract_packwiz_pack(data_, write_zip("none.zip", {{"a.txt", "a"}, {"sub/b.txt", "b"}}));
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "modpack error: no pack.toml found in the zip");
    EXPECT_EQ(tree(only_pw_folder(data_)), (std::set<std::string>{"a.txt", "sub/", "sub/b.txt"}));

    // Clears what the first case wrote, so that the check for data_ below shows whether the empty
    // zip created anything.
    fs::remove_all(data_);
    auto empty = extract_packwiz_pack(data_, write_zip("empty.zip", {}));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message(), "modpack error: no pack.toml found in the zip");
    EXPECT_FALSE(fs::exists(data_));

    const fs::path text = temp_.path() / "plain.zip";
    test_kit::write_file(text, "not a zip at all");
    auto bad = extract_packwiz_pack(data_, text);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().message().starts_with("modpack error: not a valid zip: "))
        << bad.error().message();
    EXPECT_EQ(bad.error().message().find("open modpack archive"), std::string::npos);

    auto missing = extract_packwiz_pack(data_, "missing dir/x.zip");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with("i/o error on missing dir/x.zip: "))
        << missing.error().message();
    // data_ has not existed since it was removed above, so this also shows that the unreadable zip
    // and the missing file created nothing.
    EXPECT_FALSE(fs::exists(data_));
}

// Sets the "encrypted" flag of every header of `name`, in the local and the central records.
std::string mark_encrypted(std::string zip, const std::string& name) {
    // Offsets from the start of each record to its flags, the length of its name and the name
    // itself. The central record has the same fields further along than the local one, and both
    // are changed so that they agree.
    const struct {
        std::string signature;
        std::size_t flag, name_length, name;
    } headers[] = {{"PK\x03\x04", 6, 26, 30}, {"PK\x01\x02", 8, 28, 46}};
    // Finds records by searching the raw bytes for their signature, which assumes that no entry's
    // data contains those four bytes. The small text entries used here keep to that.
    for (const auto& h : headers)
        for (std::size_t at = zip.find(h.signature); at != std::string::npos;
             at = zip.find(h.signature, at + 1)) {
            // The length is two bytes, low byte first: 0x0A 0x00 is 10, the length of
            // "secret.txt". The cast to unsigned char keeps a byte of 0x80 or more from becoming a
            // negative number.
            const auto length =
                static_cast<std::size_t>(static_cast<unsigned char>(zip[at + h.name_length])) |
                static_cast<std::size_t>(static_cast<unsigned char>(zip[at + h.name_length + 1]))
                    << 8;
            // Comparing over the length stored in the record requires the whole name to match, so
            // an entry whose name merely begins with `name` stays unmarked.
            if (zip.compare(at + h.name, length, name) == 0)
                zip[at + h.flag] = static_cast<char>(zip[at + h.flag] | 1);
        }
    return zip;
}

TEST_F(PackFiles, AnEntryThatCannotBeOpenedEndsTheExtraction) {
    // The order matters: the locked entry stands between one that must be written and one that
    // must not. A pack.toml already extracted does not turn the failure into a success.
    const std::vector<ZipEntry> entries{
        {"pack.toml", "name = \"p\"\n"}, {"secret.txt", "hidden"}, {"later.txt", "l"}};
    const fs::path file = temp_.path() / "locked.zip";
    test_kit::write_file(file, mark_encrypted(test_kit::zip(entries), "secret.txt"));
    auto url = extract_packwiz_pack(data_, file);
    ASSERT_FALSE(url);
    EXPECT_TRUE(url.error().message().starts_with("modpack error: zip entry: "))
        << url.error().message();
    // What came before stays; nothing after is written.
    EXPECT_EQ(tree(only_pw_folder(data_)), (std::set<std::string>{"pack.toml"}));
}

TEST(PackFilesReply, KeepsSpacesAndEveryOtherCharacterUnencoded) {
    test_kit::TempDir temp("vexora-pack-files");
    // Holds both a space and a literal "%20": encoding the path would change both, and decoding it
    // would turn "%20" into a space. The URL must contain the path as it is.
    const fs::path data = temp.path() / "Some User" / "data%20dir";
    const fs::path zip = temp.path() / "p.zip";
    test_kit::write_file(zip,
                         test_kit::zip(std::vector<ZipEntry>{{"pack.toml", "name = \"p\"\n"}}));
    auto url = extract_packwiz_pack(data, zip);
    ASSERT_TRUE(url) << url.error().message();
    const std::string prefix = "file://" + (data / "imported").string() + "/pw-";
    ASSERT_TRUE(url->starts_with(prefix)) << *url;
    ASSERT_TRUE(url->ends_with("/pack.toml")) << *url;
    // The 10 is the length of "/pack.toml", so ".../pw-12/pack.toml" leaves "12".
    const std::string n = url->substr(prefix.size(), url->size() - prefix.size() - 10);
    EXPECT_FALSE(n.empty());
    EXPECT_EQ(n.find_first_not_of("0123456789"), std::string::npos) << n;
    // Rules out the number 0 as well as padding with zeros.
    EXPECT_NE(n.front(), '0');
}

TEST(PackInstallMetaArg, ObjectOrArrayWithEveryMemberOptional) {
    // A null member reads as absent, while 0 is kept as a value of its own. 4294967295 is the
    // largest number 32 bits hold, and the unknown member "other" is ignored.
    auto object = json::read_text<PackInstallMeta>(
        R"({"icon":"i","newsUrl":null,"minMemoryMb":0,"maxMemoryMb":4294967295,"jvmArgs":["a"],"other":[1,{}]})");
    ASSERT_TRUE(object) << object.error().to_string();
    EXPECT_EQ(object->icon, "i");
    EXPECT_EQ(object->news_url, std::nullopt);
    EXPECT_EQ(object->min_memory_mb, 0u);
    EXPECT_EQ(object->max_memory_mb, 4294967295u);
    EXPECT_EQ(object->jvm_args, std::vector<std::string>{"a"});

    // In an array the position names the member: the fifth is playercount_url and the seventh
    // max_memory_mb. Members past the end of a shorter array stay unset.
    auto array = json::read_text<PackInstallMeta>(R"(["i","b","d",null,"p",1,2])");
    ASSERT_TRUE(array) << array.error().to_string();
    EXPECT_EQ(array->playercount_url, "p");
    EXPECT_EQ(array->max_memory_mb, 2u);
    EXPECT_EQ(array->jvm_args, std::nullopt);
    EXPECT_EQ(array->shared_by, std::nullopt);

    // Refused are numbers that are negative, fractional or one past the 32-bit range, a repeated
    // member, values of the wrong type, an array of ten elements, and a document that is neither
    // object nor array.
    for (const char* bad :
         {R"({"minMemoryMb":-1})", R"({"maxMemoryMb":1.5})", R"({"maxMemoryMb":4294967296})",
          R"({"icon":"a","icon":"b"})", R"({"jvmArgs":[1]})", R"({"sharedBy":3})",
          R"([null,null,null,null,null,null,null,null,null,null])", R"("meta")"})
        EXPECT_FALSE(json::read_text<PackInstallMeta>(bad)) << bad;
}

TEST(ShareConfig, AddressBesidePackOnlyForHttpUrls) {
    // The scheme is matched in lower case only, and a string that merely begins with "http" is not
    // enough. The config's name replaces everything after the last slash of the path.
    const struct {
        std::string pack_url;
        std::optional<std::string> config;
    } cases[] = {
        {"https://h/p/pack.toml", "https://h/p/vexora.share.json"},
        {"http://h/p/pack.toml?ref=main",
         "http://h/p/vexora.share.json"},  // the query goes with the name
        {"HTTPS://h/p/pack.toml", std::nullopt},
        {"file:///p/pack.toml", std::nullopt},
        {"http", std::nullopt},
        {"httpx", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(share_config_url(c.pack_url), c.config) << c.pack_url;
    EXPECT_EQ(share_config_beside_pack("http://127.0.0.1:9/p/pack.toml"), std::nullopt);
}

TEST(ShareConfig, ParamsFillOnlyWhatTheInstanceLacks) {
    SharePackParams params;
    params.description = "shared notes";
    params.min_memory_mb = 1024;
    params.max_memory_mb = 4096;
    // Blank arguments are dropped, which leaves one of the three.
    params.jvm_args = {" ", "-Xss2m", ""};
    params.news_url = " ";
    params.playercount_url = "https://players";

    Instance empty;
    apply_share_params_to_instance(empty, params);
    EXPECT_EQ(empty.notes, "shared notes");
    EXPECT_EQ(empty.min_memory_mb, 1024u);
    EXPECT_EQ(empty.max_memory_mb, 4096u);
    EXPECT_EQ(empty.extra_jvm_args, std::vector<std::string>{"-Xss2m"});
    // A blank address counts as none, so the news stay hidden too; the player count below has a
    // real address and is switched on with it.
    EXPECT_EQ(empty.news_url, std::nullopt);
    EXPECT_FALSE(empty.show_news);
    EXPECT_EQ(empty.playercount_url, "https://players");
    EXPECT_TRUE(empty.show_playercount);

    Instance own;
    // Everything set here must survive. The minimum memory is left unset on purpose: it is filled
    // with 1024 although the maximum stays at the instance's 2048, so each limit is judged by
    // itself. Arguments the instance already has are kept as they are, not merged with the shared
    // ones.
    own.notes = "mine";
    own.max_memory_mb = 2048;
    own.extra_jvm_args = {"-Dmine"};
    own.news_url = "https://news";
    own.show_news = true;
    apply_share_params_to_instance(own, params);
    EXPECT_EQ(own.notes, "mine");
    EXPECT_EQ(own.min_memory_mb, 1024u);
    EXPECT_EQ(own.max_memory_mb, 2048u);
    EXPECT_EQ(own.extra_jvm_args, std::vector<std::string>{"-Dmine"});
    EXPECT_EQ(own.news_url, "https://news");
    EXPECT_TRUE(own.show_news);
}

}  // namespace
}  // namespace vexora
