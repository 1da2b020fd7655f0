/*
 * Checks the featured pack list at both ends: reading and writing its JSON text, and seeding a
 * data folder with instances from it. The first three tests need no disk and go through the parser
 * and serializer alone. The seeding tests share a fixture with one sample pack; they change that
 * pack or the stored records between calls to seed_featured_packs, each call standing for a
 * launcher start, and then load the records again to see what was created, refreshed or left as it
 * was.
 */
#include "vexora-core/featured/featured_packs.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/atomic_file.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

// Just the five required keys. ReadingRules cuts the last character to append more keys, so the
// text must end exactly at the closing brace.
constexpr std::string_view kMinimal =
    R"({"id":"p","name":"P","pack_url":"https://h/pack/pack.toml","mc_version":"1.21.1","loader":"neoforge"})";

// Parsing answers a fault with an empty list, so rejected text comes back as "[]", the same as a
// truly empty array.
std::string read_back(std::string_view text) {
    return serialize_featured_packs(parse_featured_packs(text));
}

TEST(FeaturedPacks, BuiltInListReads) {
    auto packs = builtin_featured_packs();
    // A fault anywhere in the built-in text shows up here as size 0; the assert stops the test
    // before packs[0] is touched.
    ASSERT_EQ(packs.size(), 1u);
    const FeaturedPack& p = packs[0];
    EXPECT_EQ(p.id, "vexora");
    EXPECT_EQ(p.name, "VEXORANE");
    EXPECT_TRUE(p.pack_url.starts_with("https://") && p.pack_url.ends_with("/pack/pack.toml"))
        << p.pack_url;
    EXPECT_TRUE(p.news_url && p.news_url->starts_with("https://") &&
                p.news_url->ends_with("/pack/news.json"));
    ASSERT_TRUE(p.server);
    EXPECT_EQ(p.server->name, "VEXORANE");
    // Holds only when the URL is present and equals the server address, which the next check
    // requires to carry no port.
    EXPECT_EQ(p.playercount_url, p.server->ip);
    EXPECT_EQ(p.server->ip.find(':'), std::string::npos);
    // An absent logo would fail here: an empty optional does not equal an empty string.
    EXPECT_EQ(p.logo, "");
    EXPECT_FALSE(p.modrinth_server_id);
    EXPECT_TRUE(p.locked_default);
    EXPECT_EQ(p.loader, "neoforge");
    EXPECT_EQ(p.loader_version, "21.1.248");
    EXPECT_EQ(p.mc_version, "1.21.1");
}

TEST(FeaturedPacks, ReadingRules) {
    const std::string minimal(kMinimal);
    // What the minimal pack becomes once written back. Expected texts below are spliced from it by
    // searching for quoted key names; the quotes matter, since a bare server would also match
    // inside modrinth_server_id.
    const std::string with_defaults =
        R"([{"id":"p","name":"P","pack_url":"https://h/pack/pack.toml","icon":null,"banner":null,"logo":null,)"
        R"("server":null,"modrinth_server_id":null,"news_url":null,"playercount_url":null,"locked_default":true,)"
        R"("mc_version":"1.21.1","loader":"neoforge","loader_version":"","unsup":false,"unsup_public_key":null,)"
        R"("modrinth_ids":[],"curseforge_ids":[]}])";
    // Reopens the minimal object to add keys: an extra of "unsup":"true" gives
    // [{"id":"p",...,"loader":"neoforge","unsup":"true"}].
    auto with = [&](std::string_view extra) {
        return "[" + minimal.substr(0, minimal.size() - 1) + "," + std::string(extra) + "}]";
    };
    // Pairs of input and rewritten text. Unknown keys are skipped, while a repeated key, a wrong
    // type, or null for the non-optional locked_default rejects the text. In the row with packs p
    // and q, q lacks its loader, and the valid p is lost with it.
    const std::pair<std::string, std::string> cases[] = {
        {"[" + minimal + "]  \n\t", with_defaults},
        {"[" + minimal + "]x", "[]"},
        {"[" + minimal + "][]", "[]"},
        {"[]", "[]"},
        {"", "[]"},
        {"{}", "[]"},
        // The array form of a pack, trailing defaults left out.
        {R"([["p","P","https://h/pack/pack.toml",null,null,null,null,null,null,null,true,"1.21.1","neoforge"]])",
         with_defaults},
        {R"([["p","P","https://h/pack/pack.toml",null,null,null,null,null,null,null,true,"1.21.1"]])",
         "[]"},
        {with(R"("logo":"","_comment":{"any":[1,2]})"),
         with_defaults.substr(0, with_defaults.find("\"logo\"")) + R"("logo":"",)" +
             with_defaults.substr(with_defaults.find("\"server\""))},
        {with(R"("server":{"ip":"h:25565","name":"S","x":1})"),
         with_defaults.substr(0, with_defaults.find("\"server\"")) +
             R"("server":{"name":"S","ip":"h:25565"},)" +
             with_defaults.substr(with_defaults.find("\"modrinth_server_id\""))},
        {with(R"("server":{"name":"S"})"), "[]"},
        {with(R"("curseforge_ids":[123])"), "[]"},
        {with(R"("unsup":"true")"), "[]"},
        {with(R"("locked_default":null)"), "[]"},
        {with(R"("id":"q")"), "[]"},
        {"[" + minimal + R"(,{"id":"q","name":"Q","pack_url":"u","mc_version":"1"}])", "[]"},
        {R"([{"id":"p","name":"P","pack_url":"u","mc_version":"1"}])", "[]"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(read_back(input), want) << input;
}

TEST(FeaturedPacks, WrittenWithEveryKeyInOrder) {
    // Fields not set here show how defaults are written: empty strings as "", unset optionals as
    // null, and locked_default as true.
    FeaturedPack p;
    p.id = "a";
    p.name = "A";
    p.pack_url = "u";
    p.server = FeaturedServer{"S", "h"};
    p.modrinth_ids = {"m1"};
    p.curseforge_ids = {"12", "34"};
    p.unsup = true;
    p.unsup_public_key = "key";
    EXPECT_EQ(
        serialize_featured_packs({p}),
        R"([{"id":"a","name":"A","pack_url":"u","icon":null,"banner":null,"logo":null,"server":{"name":"S","ip":"h"},)"
        R"("modrinth_server_id":null,"news_url":null,"playercount_url":null,"locked_default":true,"mc_version":"",)"
        R"("loader":"","loader_version":"","unsup":true,"unsup_public_key":"key","modrinth_ids":["m1"],)"
        R"("curseforge_ids":["12","34"]}])");
    EXPECT_EQ(serialize_featured_packs({}), "[]");
}

class FeaturedSeeding : public testing::TempHome {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called explicitly, before
        // the data folder is used.
        TempHome::SetUp();
        ASSERT_TRUE(ensure_data_dirs(data_));
        pack_.id = "feat";
        pack_.name = "Feat";
        pack_.pack_url = "https://h/pack/pack.toml";
        pack_.mc_version = "1.21.1";
        pack_.loader = "neoforge";
        pack_.loader_version = "21.1.248";
        pack_.icon = "/i.png";
        pack_.logo = "";
        pack_.news_url = "https://h/pack/news.json";
        pack_.unsup = true;
        pack_.unsup_public_key = "pk";
        // Differs from the default of true, so a test can tell that the value was really copied.
        // The banner and playercount_url stay unset to cover absent values.
        pack_.locked_default = false;
    }
    // The creation time is fixed, so two calls with the same arguments give equal records and
    // tests can compare whole instances.
    Instance plain(std::string id, bool featured) {
        Instance i;
        i.id = std::move(id);
        i.name = "Plain";
        i.minecraft_version = "1.20.1";
        i.created_at = {1700000000, 0};
        i.featured = featured;
        i.notes = "mine";
        return i;
    }
    // Goes around the store to plant text it would not write itself. The temporary stream closes
    // at the end of the statement, so the text is on file before the next read.
    void write_raw(const std::string& id, std::string_view text) {
        std::filesystem::create_directories(data_ / "instances" / id);
        std::ofstream(data_ / "instances" / id / "instance.json") << text;
    }
    std::string raw(const std::string& id) {
        return *platform::read_file(data_ / "instances" / id / "instance.json");
    }

    FeaturedPack pack_;
};

TEST_F(FeaturedSeeding, FirstStartCreatesTheInstance) {
    ASSERT_TRUE(seed_featured_packs(data_, {pack_}));
    auto i = load_instance(data_, "feat");
    ASSERT_TRUE(i) << i.error().message();
    // Seeding stamps the current time, so the expected record borrows the stored one; the
    // remaining fields are compared in full.
    Instance want = featured_instance(pack_, i->created_at);
    EXPECT_EQ(*i, want);
    EXPECT_EQ(i->name, "Feat");
    EXPECT_EQ(i->loader, LoaderKind::NeoForge);
    EXPECT_EQ(i->loader_version, LoaderVersion::exact("21.1.248"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(i->pack.value,
              (PackSource{PackSource::Packwiz{"https://h/pack/pack.toml", true}}.value));
    EXPECT_TRUE(i->featured);
    EXPECT_FALSE(i->modpack_locked);
    EXPECT_TRUE(i->show_news);
    EXPECT_FALSE(i->show_playercount);
    EXPECT_EQ(i->logo, "");
    EXPECT_FALSE(i->banner);
    EXPECT_EQ(i->pinned_settings, std::vector<std::string>{"open_settings"});
    EXPECT_GT(i->created_at.seconds, 1700000000);
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "instances" / "feat" / "minecraft"));

    // Unknown loader text and an empty loader version.
    FeaturedPack other = pack_;
    // An unknown loader name falls back to Vanilla instead of failing, and an empty version means
    // the stable channel.
    other.loader = "rift";
    other.loader_version = "";
    Instance made = featured_instance(other, {});
    EXPECT_EQ(made.loader, LoaderKind::Vanilla);
    EXPECT_EQ(made.loader_version, LoaderVersion::stable());
}

TEST_F(FeaturedSeeding, LaterStartsRefreshInPlace) {
    ASSERT_TRUE(seed_featured_packs(data_, {pack_}));
    auto first = *load_instance(data_, "feat");

    // The user's own changes: a Modrinth source, a name, notes; the pack's branding changes too.
    Instance changed = first;
    // Not a packwiz source, so the refresh replaces it whole, URL included.
    changed.pack.value = PackSource::Modrinth{"proj", "ver"};
    changed.name = "Renamed";
    changed.notes = "mine";
    changed.featured = false;
    // Must survive the refresh: the pack still has a news_url, but show_news is derived from it
    // only at creation.
    changed.show_news = false;
    ASSERT_TRUE(save_instance(data_, changed));
    // Absent values are copied too, so the stored icon has to disappear rather than linger.
    pack_.icon.reset();
    pack_.banner = "/b.png";
    pack_.unsup = false;
    ASSERT_TRUE(seed_featured_packs(data_, {pack_}));
    auto second = *load_instance(data_, "feat");
    EXPECT_EQ(second.pack.value,
              (PackSource{PackSource::Packwiz{"https://h/pack/pack.toml", false}}.value));
    EXPECT_TRUE(second.featured);
    EXPECT_FALSE(second.icon);
    EXPECT_EQ(second.banner, "/b.png");
    EXPECT_EQ(second.name, "Renamed");
    EXPECT_EQ(second.notes, "mine");
    EXPECT_FALSE(second.show_news);
    EXPECT_EQ(second.created_at, first.created_at);
    EXPECT_EQ(list_instances(data_)->size(), 1u);

    // A packwiz URL of the user's choosing stays; only unsup follows the pack.
    second.pack.value = PackSource::Packwiz{"https://mine/pack.toml", false};
    // Stored with unsup false while the pack turns it on, so the flag's change is visible beside
    // the kept URL.
    ASSERT_TRUE(save_instance(data_, second));
    pack_.unsup = true;
    ASSERT_TRUE(seed_featured_packs(data_, {pack_}));
    EXPECT_EQ(load_instance(data_, "feat")->pack.value,
              (PackSource{PackSource::Packwiz{"https://mine/pack.toml", true}}.value));
}

TEST_F(FeaturedSeeding, PacksNoLongerBuiltInLoseTheMarkOnly) {
    ASSERT_TRUE(create_instance(data_, plain("old", true)));
    ASSERT_TRUE(create_instance(data_, plain("other", false)));
    std::string other_before = raw("other");
    ASSERT_TRUE(seed_featured_packs(data_, {pack_}));
    // Comparing the whole record proves that the featured mark is the only thing taken away.
    Instance want = plain("old", false);
    EXPECT_EQ(*load_instance(data_, "old"), want);
    // An instance without the mark is skipped before any save, so its text stays byte for byte the
    // same.
    EXPECT_EQ(raw("other"), other_before);
    EXPECT_TRUE(load_instance(data_, "feat")->featured);

    // An empty list takes every mark and deletes nothing.
    ASSERT_TRUE(seed_featured_packs(data_, {}));
    EXPECT_FALSE(load_instance(data_, "feat")->featured);
    EXPECT_EQ(list_instances(data_)->size(), 3u);
}

TEST_F(FeaturedSeeding, UnreadableRecordsAreLeftAlone) {
    // This record has the pack's own id. Its load fails with something other than "not found", so
    // seeding neither creates over it nor reports an error.
    write_raw("feat", "{ not json");
    // Marked featured and named by no pack: if it could be read, it would lose the mark and be
    // rewritten.
    write_raw("broken", R"({"id":"broken","featured":true})");
    ASSERT_TRUE(create_instance(data_, plain("old", true)));
    auto seeded = seed_featured_packs(data_, {pack_});
    ASSERT_TRUE(seeded) << seeded.error().message();
    EXPECT_EQ(raw("feat"), "{ not json");
    EXPECT_EQ(raw("broken"), R"({"id":"broken","featured":true})");
    // Unreadable neighbours do not stop the sweep from reaching the readable records.
    EXPECT_FALSE(load_instance(data_, "old")->featured);
}

TEST_F(FeaturedSeeding, StoreFailuresAreReported) {
    // A pack id that names no folder cannot be created.
    pack_.id = "../x";
    // Loading answers "not found", so seeding goes on to create; that fails too, and not with
    // "exists", so the error is passed up.
    auto seeded = seed_featured_packs(data_, {pack_});
    ASSERT_FALSE(seeded);
    EXPECT_EQ(seeded.error().message(), "instance '../x' was not found");

    // instances is a file: the listing fails.
    std::filesystem::remove_all(data_ / "instances");
    std::ofstream(data_ / "instances") << "x";
    // With no packs the seeding loop does nothing, which leaves the listing as the source of the
    // error.
    seeded = seed_featured_packs(data_, {});
    ASSERT_FALSE(seeded);
    EXPECT_TRUE(seeded.error().message().starts_with("i/o error on ")) << seeded.error().message();
}

}  // namespace
}  // namespace vexora
