/*
 * Checks the rules that decide what a share contains and when it counts as changed. Version
 * helpers pick and raise the published number, a name test separates the share's own files from
 * the pack's, and the fingerprint condenses the remaining files and all parameters into one
 * digest. The fingerprint tests mostly compare digests with each other, and one fixed digest ties
 * down the bytes. The last group sets file times by hand to check the search for the newest change
 * below a folder.
 */
#include "vexora-core/git_hosts/share_content.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "test_kit/files.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Three numeric parts are needed and a fourth is dropped. A leading "+" and leading zeros are read
// away, so "+1.02.3" gives "1.2.4". Anything else falls back to "1.0.1", the step after the
// default "1.0.0". The largest 64-bit third part still counts up without wrapping to 0, but the
// result no longer parses on the next bump.
TEST(ShareContent, BumpPatchVersion) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"1.2.3", "1.2.4"},
        {"1.2.3.9", "1.2.4"},
        {"+1.02.3", "1.2.4"},
        {"0.0.0", "0.0.1"},
        {"1.2.18446744073709551614", "1.2.18446744073709551615"},
        {"1.2.18446744073709551615", "1.2.18446744073709551616"},
        {"1.2.18446744073709551616", "1.0.1"},  // the third part overflows
        {"1.2", "1.0.1"},
        {"1.2.", "1.0.1"},
        {"1..3", "1.0.1"},
        {"1.2.x", "1.0.1"},
        {"1.2.+", "1.0.1"},
        {"1.2.-3", "1.0.1"},
        {"1.2. 3", "1.0.1"},
        {"v1.2.3", "1.0.1"},
        {"", "1.0.1"},
    };
    for (const auto& [version, bumped] : cases)
        EXPECT_EQ(bump_patch_version(version), bumped) << version;
}

TEST(ShareContent, SharePackVersion) {
    struct Case {
        std::optional<std::string> published;
        std::string config;
        std::string result;
    };
    // The published version wins, then the configured one, then "1.0.0". Blanks are ignored only
    // to decide whether a value is empty; the chosen text keeps them.
    const std::vector<Case> cases{
        {"1.4.0", "2.0.0", "1.4.0"}, {" 1.4.0 ", "2.0.0", " 1.4.0 "},  // returned untrimmed
        {"   ", "2.0.0", "2.0.0"},   {std::nullopt, " 2.0.0", " 2.0.0"},
        {"", "", "1.0.0"},           {" ", "\t ", "1.0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(share_pack_version(c.published, c.config), c.result)
            << c.published.value_or("<none>");
        // The overload that takes a share must agree with the one that takes its published
        // version.
        PackShare share;
        share.published_version = c.published;
        EXPECT_EQ(share_pack_version(share, c.config), c.result);
    }
}

TEST(ShareContent, ShareFileNamesAreMatchedExactly) {
    // The three fixed names count only at the top level and in this exact case, while the
    // ".packwiz" ending counts in any folder, even with nothing before it.
    for (const char* path : {"README.md", "SHARE-LINK.txt", "vexora.share.json", "My-Pack.packwiz",
                             ".packwiz", "sub/x.packwiz"})
        EXPECT_TRUE(is_share_meta_file(path)) << path;
    for (const char* path : {"readme.md", "README.MD", "docs/README.md", "share-link.txt",
                             "vexora.share.json.bak", "x.packwiz.txt", "x.PACKWIZ", "pack.toml"})
        EXPECT_FALSE(is_share_meta_file(path)) << path;

    const std::map<std::string, std::string> files{
        {"README.md", "1"},         {"readme.md", "2"}, {"SHARE-LINK.txt", "3"},
        {"vexora.share.json", "4"}, {"a.packwiz", "5"}, {"pack.toml", "6"}};
    // "readme.md" stays, because a pack may hold a file whose name differs from a share file's
    // only in case.
    EXPECT_EQ(without_share_files(files),
              (std::map<std::string, std::string>{{"pack.toml", "6"}, {"readme.md", "2"}}));
}

// Three optional members stay unset, so the digest covers null as well as set values. The quote in
// jvm_args and the non-ASCII letter in the news test how text is escaped and encoded.
SharePackParams sample_params() {
    SharePackParams params;
    params.author = "Ann";
    params.min_memory_mb = 1024;
    params.jvm_args = {"-Xmx2G", "a\"b"};
    params.playercount_url = "http://p";
    params.news = SharedNews{"T", "B \xC3\xA9"};
    return params;
}

TEST(ShareContentFingerprint, ByteLayout) {
    // sha256 of "b.txt\0<hex>\nmods/a\0<hex>\nmods/a.jar\0<hex>\n\0params\0" followed by
    // {"author":"Ann","description":null,"min_memory_mb":1024,"max_memory_mb":null,
    //  "jvm_args":["-Xmx2G","a\"b"],"news_url":null,"playercount_url":"http://p",
    //  "news":{"title":"T","body":"B é"}}, computed outside the launcher.
    const std::vector<ShareFile> files{
        {"mods/a.jar", "A"}, {"README.md", "readme"}, {"mods/a", "short"}, {"b.txt", "B"}};
    // The other fingerprint tests would still pass if a JSON key moved or a separator changed;
    // this fixed digest would not. The input is unsorted on purpose, and "mods/a" next to
    // "mods/a.jar" checks a path that is the beginning of another.
    EXPECT_EQ(share_content_fingerprint(files, sample_params()),
              "e296273a733bb1623f535111f265cc7a27d65108dfee7c19e878fbd95fe998a2");
}

TEST(ShareContentFingerprint, ShareFilesAndOrderDoNotCountEverythingElseDoes) {
    const std::vector<ShareFile> base{{"pack.toml", "pack"},
                                      {"index.toml", "index"},
                                      {"mods/a.pw.toml", "a"},
                                      {"README.md", "readme"}};
    const SharePackParams params = sample_params();
    const std::string signature = share_content_fingerprint(base, params);

    // Each edit gets its own copy of base, so edits do not add up. The indexes used below rely on
    // base's order: f[2] is the mod and f[3] the README.
    const auto with = [&](const std::function<void(std::vector<ShareFile>&)>& edit) {
        std::vector<ShareFile> files = base;
        edit(files);
        return share_content_fingerprint(files, params);
    };
    // Share files changed or added, and the list in another order.
    EXPECT_EQ(with([](auto& f) { f[3].bytes = "another readme"; }), signature);
    EXPECT_EQ(with([](auto& f) { f.erase(f.begin() + 3); }), signature);
    EXPECT_EQ(with([](auto& f) {
                  f.push_back({"SHARE-LINK.txt", "link"});
                  f.push_back({"vexora.share.json", "{}"});
                  f.push_back({"My-Pack.packwiz", "share"});
              }),
              signature);
    // Reversing moves every entry but changes none, so the digest has to come from a sorted list.
    EXPECT_EQ(with([](auto& f) { std::ranges::reverse(f); }), signature);

    // Pack content changed, moved or added (a name that only looks like a share file's too).
    std::set<std::string> seen{signature};
    // Starting from the unedited digest, each insert fails if a variant equals the base or an
    // earlier variant, so all are compared in pairs.
    for (const std::string& changed : {
             with([](auto& f) { f[2].bytes = "a2"; }),
             with([](auto& f) { f[2].path = "mods/b.pw.toml"; }),
             with([](auto& f) {
                 f.push_back({"readme.md", "readme"});
             }),
             with([](auto& f) {
                 // Same bytes as "readme.md" above, so only the path can tell these two variants
                 // apart.
                 f.push_back({"README.MD", "readme"});
             }),
             with([](auto& f) {
                 // An empty file adds no bytes but still counts through its path.
                 f.push_back({"config/empty.txt", ""});
             }),
         })
        EXPECT_TRUE(seen.insert(changed).second);

    // Two entries of one path are ordered by their hashes, whatever the input order.
    EXPECT_EQ(with([](auto& f) {
                  f.insert(f.begin(), {{"x", "1"}, {"x", "2"}});
              }),
              with([](auto& f) {
                  f.insert(f.begin(), {{"x", "2"}, {"x", "1"}});
              }));
}

TEST(ShareContentFingerprint, EveryParameterCounts) {
    const std::vector<ShareFile> files{{"pack.toml", "pack"}};
    // The first edit does nothing and puts the unedited digest into the set, so each later one
    // must differ from it as well as from the others. A new parameter needs an entry here.
    const std::vector<std::function<void(SharePackParams&)>> edits{
        [](SharePackParams&) {},
        [](SharePackParams& p) { p.author = "Bob"; },
        [](SharePackParams& p) { p.author.reset(); },
        [](SharePackParams& p) { p.author = ""; },  // empty is not absent
        [](SharePackParams& p) { p.description = "About"; },
        [](SharePackParams& p) { p.min_memory_mb = 2048; },
        [](SharePackParams& p) { p.min_memory_mb.reset(); },
        [](SharePackParams& p) { p.max_memory_mb = 1024; },  // the same number in the other member
        [](SharePackParams& p) {
            // The same two arguments swapped: their order counts.
            p.jvm_args = {"a\"b", "-Xmx2G"};
        },
        [](SharePackParams& p) { p.jvm_args.clear(); },
        [](SharePackParams& p) { p.news_url = "http://n"; },
        [](SharePackParams& p) { p.playercount_url.reset(); },
        [](SharePackParams& p) { p.news->title = "T2"; },
        [](SharePackParams& p) { p.news->body = "B"; },
        [](SharePackParams& p) {
            p.news = SharedNews{"B \xC3\xA9", "T"};
        },  // title and body swapped
        [](SharePackParams& p) { p.news.reset(); },
    };
    std::set<std::string> seen;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Built anew in each round, so an edit that resets news cannot break a later one that
        // writes through p.news.
        SharePackParams params = sample_params();
        edits[i](params);
        EXPECT_TRUE(seen.insert(share_content_fingerprint(files, params)).second) << "edit " << i;
    }
}

TEST(ShareContent, NewPackShare) {
    SharePackParams params;
    params.author = "Ann";
    // The first six arguments are all texts, so two swapped ones would still compile. Each has its
    // own value here, which makes a swap show in the comparison.
    const PackShare share = new_pack_share("owner", "repo", "https://host/owner/repo", "trunk",
                                           "https://raw/owner/repo/trunk/pack.toml", "export-1",
                                           {1700000000, 5}, ForgeProvider::GitLab, params, true);
    PackShare expected;
    expected.repo_owner = "owner";
    expected.repo_name = "repo";
    expected.repo_url = "https://host/owner/repo";
    expected.branch = "trunk";
    expected.pack_url = "https://raw/owner/repo/trunk/pack.toml";
    expected.config_id = "export-1";
    expected.created_at = {1700000000, 5};
    expected.provider = ForgeProvider::GitLab;
    expected.params = params;
    expected.incomplete = true;
    EXPECT_EQ(share, expected);
    // The given parameters go into params alone. The published members stay empty, as nothing has
    // been published when a share is created.
    EXPECT_EQ(share.published_params, SharePackParams{});
    EXPECT_FALSE(share.published_version || share.published_index_hash ||
                 share.published_signature || share.last_published);
}

// Times are set explicitly, down to the nanosecond, so no result depends on the clock or on how
// fast the test runs.
class NewestModificationTime : public ::testing::Test {
protected:
    // Sets the entry's own time, never a link's target.
    static void set_time(const fs::path& path, std::int64_t seconds, long nanos) {
        // utimensat takes the access time first and the modification time second; both get the
        // same value.
        const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
        // A failed ASSERT leaves only this helper, and the calling test goes on with the wrong
        // time.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }
    void file(const std::string& rel, std::int64_t seconds, long nanos) {
        // Writing sets the time to now, so the time has to be set afterwards.
        test_kit::write_file(base() / rel, rel);
        set_time(base() / rel, seconds, nanos);
    }
    fs::path base() const { return dir_.path(); }
    std::optional<json::UtcInstant> newest(const fs::path& rel = "config") const {
        return newest_modification_time(base(), rel);
    }

    test_kit::TempDir dir_{"vexora-mtime"};
};

TEST_F(NewestModificationTime, NoFileSeenGivesNone) {
    EXPECT_EQ(newest(), std::nullopt);  // missing
    fs::create_directories(base() / "config");
    EXPECT_EQ(newest(), std::nullopt);  // empty
    fs::create_directories(base() / "config/a/b/c");
    fs::create_directories(base() / "config/d");
    // The folder gets a time later than any file time used here, so counting folders would show at
    // once.
    set_time(base() / "config/a/b", 1900000000, 0);
    EXPECT_EQ(newest(), std::nullopt);  // folders count with nothing of their own
    // A file next to the searched folder must not count either.
    test_kit::write_file(base() / "other.txt", "beside, not below");
    EXPECT_EQ(newest(), std::nullopt);
}

TEST_F(NewestModificationTime, LatestFileAnywhereBelowWithNanoseconds) {
    // The highest nanoseconds sit in an earlier second, so this file would win if nanoseconds were
    // compared before seconds.
    file("config/top.cfg", 1700000000, 999999999);
    file("config/a/b/c/deep.cfg", 1700000001, 7);
    file("config/a/b/c/older.cfg", 1700000001, 6);
    file("config/a/mid.cfg", 1600000000, 0);
    // deep.cfg beats older.cfg in the same second by 7 to 6 nanoseconds.
    EXPECT_EQ(newest(), (json::UtcInstant{1700000001, 7}));
    file("config/a/b/newer.cfg", 1700000001, 8);
    EXPECT_EQ(newest(), (json::UtcInstant{1700000001, 8}));
    // The relative folder may be nested.
    EXPECT_EQ(newest("config/a/b/c"), (json::UtcInstant{1700000001, 7}));
}

TEST_F(NewestModificationTime, LinksCountWithTheirOwnTimeAndAreNeverEntered) {
    file("config/plain.cfg", 1700000000, 0);
    // The later time sits behind the link. A search that entered the linked folder would answer
    // 1900000000 and not the link's own 1700000005.
    file("elsewhere/inside.cfg", 1900000000, 0);
    fs::create_directory_symlink(base() / "elsewhere", base() / "config/linked");
    set_time(base() / "config/linked", 1700000005, 500);
    EXPECT_EQ(newest(), (json::UtcInstant{1700000005, 500}));

    // A dangling link counts the same way.
    fs::create_symlink(base() / "gone", base() / "config/dangling");
    // Works without a target because set_time does not follow links; a call that did would fail
    // here.
    set_time(base() / "config/dangling", 1700000006, 0);
    EXPECT_EQ(newest(), (json::UtcInstant{1700000006, 0}));
    // With both links older than the plain file, the file wins again: a link is one candidate
    // among others, and the later time behind "linked" still stays unseen.
    set_time(base() / "config/dangling", 1600000000, 0);
    set_time(base() / "config/linked", 1600000000, 0);
    EXPECT_EQ(newest(), (json::UtcInstant{1700000000, 0}));
}

}  // namespace
}  // namespace vexora
