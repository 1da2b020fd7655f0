/*
 * Checks how a version's chain of parents is read from disk and folded into one record. The merge
 * tests parse JSON literals into records, pass them nearest version first to merge_hierarchy and
 * compare the result field by field. The loading tests write version files into a temporary
 * directory, run load_hierarchy on it and look at the chain, the error's debug text and the event
 * numbers a handler saw. The handler takes part in the load: it can place a missing file while its
 * callback runs and then ask for another try through the event it was given.
 */
#include "mossbell/moj/hierarchy.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "json/codec.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;

// A parse error is recorded without ending the test: the caller gets a default record and goes on
// to its own checks.
VersionMetadata parse(std::string_view text) {
    auto r = deserialize_VersionMetadata_body(text);
    EXPECT_TRUE(r) << r.error().to_string();
    return r ? *r : VersionMetadata{};
}

// The suffix keeps two libraries with the same coordinates apart, so lwjgl and its natives entry
// show up as separate names.
std::vector<std::string> library_names(const VersionMetadata& v) {
    std::vector<std::string> out;
    for (const auto& l : v.libraries) out.push_back(l.name.text() + (l.natives ? "+natives" : ""));
    return out;
}

// An argument's value is a variant; entries that don't hold a plain string are left out of the
// result.
std::vector<std::string> plain_arguments(const std::vector<VersionArgument>& list) {
    std::vector<std::string> out;
    for (const auto& a : list)
        if (const auto* s = std::get_if<std::string>(&a.value)) out.push_back(*s);
    return out;
}

TEST(MergeHierarchy, NearerVersionsWinAndListsCombine) {
    // Order carries meaning here: the requested version comes first and its parent after it.
    const std::vector<HierarchyVersion> chain = {
        {"loader", parse(R"({"id":"loader","inheritsFrom":"game","mainClass":"loader.Main",
            "minecraftArguments":"--child",
            "arguments":{"game":["child-game"],"jvm":["child-jvm"]},
            "libraries":[{"name":"org.x:shared:2.0"},{"name":"org.x:child:1.0"}],
            "logging":{"client":{"argument":"child ${path}","file":{"id":"c.xml","url":"u","size":1,"sha1":"0000000000000000000000000000000000000000"},"type":"log4j2-xml"}}})")},
        {"game",
         parse(R"({"id":"game","type":"release","mainClass":"game.Main","assets":"game-assets",
            "assetIndex":{"id":"idx","url":"i","size":1,"sha1":"0000000000000000000000000000000000000000","totalSize":1},
            "javaVersion":{"component":"jre","majorVersion":17},
            "minecraftArguments":"--parent",
            "arguments":{"game":["parent-game"],"jvm":["parent-jvm"]},
            "downloads":{"client":{"url":"client-url"},"server":{"url":"server-url"}},
            "libraries":[{"name":"org.x:shared:1.0"},{"name":"org.x:lwjgl:1.0"},
                         {"name":"org.x:lwjgl:1.0","natives":{"linux":"natives-linux"}},
                         {"name":"org.x:alt:1.0"},{"name":"org.x:alt:0.9"}],
            "logging":{"client":{"argument":"parent ${path}","file":{"id":"p.xml","url":"u","size":1,"sha1":"0000000000000000000000000000000000000000"},"type":"log4j2-xml"}}})")},
    };
    MergedVersion merged = merge_hierarchy(chain);
    const VersionMetadata& m = merged.metadata;
    EXPECT_EQ(m.id, "loader");
    // The child names a parent, but the merged record already contains it, so the link is gone.
    EXPECT_FALSE(m.inherits_from);
    EXPECT_EQ(m.main_class, "loader.Main");
    EXPECT_EQ(m.type, VersionType::Release);  // only the parent states it
    // This single string is replaced whole by the nearer version's, unlike the argument lists
    // below, which are joined with the parent's first.
    EXPECT_EQ(m.minecraft_arguments, "--child");
    EXPECT_EQ(m.assets, "game-assets");
    ASSERT_TRUE(m.asset_index);
    EXPECT_EQ(m.asset_index->id, "idx");
    ASSERT_TRUE(m.java_version);
    EXPECT_EQ(m.java_version->major_version, 17u);
    // The child's own libraries first; the parent's shared:1.0 is overridden; a natives
    // library is not the same library as the plain one; a parent's alternatives stay.
    EXPECT_EQ(library_names(m), (std::vector<std::string>{
                                    "org.x:shared:2.0", "org.x:child:1.0", "org.x:lwjgl:1.0",
                                    "org.x:lwjgl:1.0+natives", "org.x:alt:1.0", "org.x:alt:0.9"}));
    ASSERT_TRUE(m.arguments);
    EXPECT_EQ(plain_arguments(m.arguments->game),
              (std::vector<std::string>{"parent-game", "child-game"}));
    EXPECT_EQ(plain_arguments(m.arguments->jvm),
              (std::vector<std::string>{"parent-jvm", "child-jvm"}));
    EXPECT_EQ(m.downloads.size(), 2u);
    // Both versions have a "client" entry, and the nearer one takes the key.
    EXPECT_EQ(m.logging.at("client").argument, "child ${path}");
    // The jar is the one of the version that declares the client download.
    EXPECT_EQ(merged.jar_version, "game");
}

TEST(MergeHierarchy, ArgumentsStayAbsentWhenNoVersionHasThem) {
    MergedVersion merged =
        merge_hierarchy({{"a", parse(R"({"id":"a","inheritsFrom":"b"})")},
                         {"b", parse(R"({"id":"b","minecraftArguments":"--x"})")}});
    // Absent is different from present with empty lists: the older single string is what this
    // chain offers instead.
    EXPECT_FALSE(merged.metadata.arguments);
    EXPECT_EQ(merged.metadata.minecraft_arguments, "--x");
    EXPECT_EQ(merged.jar_version, "a");  // nobody declares a client: the requested version's
}

// Notes an event's number before running the callback, so seen holds the event whatever the
// callback changes in it. Without a callback it just records.
class FnHandler : public InstallHandler {
public:
    std::function<void(InstallEvent&)> fn;
    std::vector<int> seen;
    void on_event(InstallEvent& e) override {
        seen.push_back(e.discriminant());
        if (fn) fn(e);
    }
};

class LoadHierarchy : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/mossbell-hierarchy-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Uses the layout the loader expects, id/id.json. The stream is a temporary that closes at the
    // end of its statement, so the text is on disk before the next call.
    void put(const std::string& id, const std::string& text) {
        fs::create_directories(dir_ / id);
        std::ofstream(dir_ / id / (id + ".json")) << text;
    }
    fs::path dir_;
};

TEST_F(LoadHierarchy, FollowsParentsAndAsksOnceForAMissingFile) {
    put("child", R"({"id":"child","inheritsFrom":"parent"})");
    FnHandler handler;
    int asked = 0;
    handler.fn = [&](InstallEvent& e) {
        if (auto* need = std::get_if<InstallEvent::NeedVersion>(&e.value)) {
            ++asked;
            EXPECT_EQ(need->version, "parent");
            EXPECT_EQ(need->file, dir_ / "parent" / "parent.json");
            // The file is written inside the callback, before the loader gets control back and
            // looks again because retry is set.
            put("parent", R"({"id":"parent"})");
            need->retry = true;
        }
    };
    auto chain = load_hierarchy(dir_, "child", handler);
    ASSERT_TRUE(chain) << chain.error().debug();
    ASSERT_EQ(chain->size(), 2u);
    EXPECT_EQ((*chain)[1].id, "parent");
    EXPECT_EQ(asked, 1);
    // 2 is NeedVersion. The child gives 1, 3 and the parent 1, 2, 3, between an opening 0 and a
    // closing 4; the second look after the retry doesn't repeat the 1.
    EXPECT_EQ(handler.seen, (std::vector<int>{0, 1, 3, 1, 2, 3, 4}));
}

TEST_F(LoadHierarchy, Failures) {
    // Following loop-a leads to loop-b and back to loop-a, and the error names the version met for
    // the second time.
    put("loop-a", R"({"id":"loop-a","inheritsFrom":"loop-b"})");
    put("loop-b", R"({"id":"loop-b","inheritsFrom":"loop-a"})");
    put("broken", R"({"id":"broken","libraries":[{"nom":1}]})");
    put("orphan", R"({"id":"orphan","inheritsFrom":"gone"})");
    put("escape", R"({"id":"escape","inheritsFrom":"../outside"})");
    const struct {
        const char* id;
        bool retry;  // the handler claims it placed the file, but did not
        bool busy;   // the handler's own work leaves errno set, as a fetch does
        const char* want;
    } cases[] = {
        {"loop-a", false, false, R"(HierarchyLoop { version: "loop-a" })"},
        {"orphan", false, false, R"(VersionNotFound { version: "gone" })"},
        {"orphan", true, false, R"(VersionNotFound { version: "gone" })"},
        {"orphan", false, true, R"(VersionNotFound { version: "gone" })"},
        {"orphan", true, true, R"(VersionNotFound { version: "gone" })"},
        {"escape", false, false,
         R"(Internal { error: "path is not relative or contains unsafe components", origin: "../outside" })"},
    };
    for (const auto& c : cases) {
        FnHandler handler;
        handler.fn = [&](InstallEvent& e) {
            if (auto* need = std::get_if<InstallEvent::NeedVersion>(&e.value)) {
                // With retry set and still no file, the load has to end in VersionNotFound instead
                // of asking again without end.
                need->retry = c.retry;
                // A leftover errno must not be mistaken for the reason the file is missing, so the
                // busy rows expect the same error as the quiet ones.
                if (c.busy) errno = EINPROGRESS;
            }
        };
        auto r = load_hierarchy(dir_, c.id, handler);
        ASSERT_FALSE(r) << c.id;
        EXPECT_EQ(r.error().debug(), c.want) << c.id;
    }
    FnHandler handler;
    auto r = load_hierarchy(dir_, "broken", handler);
    ASSERT_FALSE(r);
    const std::string text = r.error().debug();
    // The message must lead to the spot: the index of the bad library as well as the file it
    // stands in. The directory name varies, so parts of the text are compared.
    EXPECT_NE(text.find("libraries[0]"), std::string::npos) << text;
    EXPECT_NE(text.find((dir_ / "broken" / "broken.json").string()), std::string::npos) << text;
}

}  // namespace
}  // namespace mossbell
