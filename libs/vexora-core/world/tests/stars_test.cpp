/*
 * Tests the per-instance file that remembers starred worlds, servers and screenshots. toggle_star
 * reads the lists, adds or removes one key, writes the whole file back and returns the new state,
 * while load_stars gives empty lists for whatever it cannot read. The tests go through both
 * functions and also write or read the file directly, to pin its exact text and to feed it damaged
 * input.
 */
#include "vexora-core/world/stars.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {
namespace {

class StarsTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return *instance_stars_path(dir.path(), "inst"); }
    void write(std::string_view text) const { test_kit::write_file(file(), text); }
    // Gives the state after the call: true for starred, false for unstarred. An error also gives
    // false, but it is recorded as a test failure first, so the two cannot be confused.
    bool toggle(std::string_view kind, const std::string& key) {
        auto r = toggle_star(core, "inst", kind, key);
        EXPECT_TRUE(r.has_value()) << r.error().message();
        return r.value_or(false);
    }

    test_kit::TempDir dir;
    CoreContext core{.data_dir = dir.path()};
};

// The singular and plural kind name the same list, so the second call undoes the first. All three
// lists are written even when empty, and the file ends without a newline.
TEST_F(StarsTest, TogglingTwiceStarsThenUnstarsAndWritesThePrettyFile) {
    EXPECT_TRUE(toggle("world", "New World"));
    EXPECT_EQ(test_kit::contents(file()),
              "{\n  \"worlds\": [\n    \"New World\"\n  ],\n  \"servers\": [],\n"
              "  \"screenshots\": []\n}");
    EXPECT_FALSE(toggle("worlds", "New World"));
    EXPECT_EQ(test_kit::contents(file()),
              "{\n  \"worlds\": [],\n  \"servers\": [],\n  \"screenshots\": []\n}");
}

TEST_F(StarsTest, RemovalKeepsOrderAndAReAddedKeyGoesLast) {
    for (const char* k : {"a", "b", "c"}) toggle("world", k);
    EXPECT_FALSE(toggle("world", "b"));
    EXPECT_EQ(load_stars(dir.path(), "inst").worlds, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(toggle("world", "b"));
    EXPECT_EQ(load_stars(dir.path(), "inst").worlds, (std::vector<std::string>{"a", "c", "b"}));
}

// The server key contains a control character, which has to survive being written to JSON and read
// back.
TEST_F(StarsTest, KindsSelectTheirListsAndAnUnknownKindTouchesNothing) {
    EXPECT_TRUE(toggle("server", "Hub\x01hub.example"));
    EXPECT_TRUE(toggle("screenshots", "shot.png"));
    EXPECT_TRUE(toggle("screenshot", ""));  // an empty key is a key like any other
    Stars stars = load_stars(dir.path(), "inst");
    EXPECT_EQ(stars.servers, (std::vector<std::string>{"Hub\x01hub.example"}));
    EXPECT_EQ(stars.screenshots, (std::vector<std::string>{"shot.png", ""}));

    std::string before = test_kit::contents(file());
    // Kinds are matched by exact letter case, so "Worlds" is unknown. The kind is refused before
    // anything is created, which is why the folder of the instance "other" must not appear.
    auto r = toggle_star(core, "other", "Worlds", "x");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "modpack error: unknown star kind: Worlds");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "instances" / "other"));
    EXPECT_EQ(test_kit::contents(file()), before);
}

// Reading is all or nothing for the three known keys: a wrong type, a null, a repeated key or text
// after the object empties every list, including a valid "servers" beside it. Unknown keys and
// surrounding blanks are accepted, as the last row shows.
TEST_F(StarsTest, LenientReading) {
    struct Case {
        const char* text;
        Stars expected;
    };
    const Case cases[] = {
        {R"({"worlds": 3, "servers": ["s"]})", {}},
        {R"({"worlds": ["a", null]})", {}},
        {R"({"worlds": null, "servers": ["s"]})", {}},
        {R"({"worlds": ["a"], "worlds": ["b"]})", {}},
        {R"({"worlds": ["a"]} x)", {}},
        {"not json", {}},
        {" {\"servers\":[\"s\"],\"other\":1,\"worlds\":[\"w\"]} ", {{"w"}, {"s"}, {}}},
    };
    for (const Case& c : cases) {
        write(c.text);
        Stars got = load_stars(dir.path(), "inst");
        EXPECT_EQ(got.worlds, c.expected.worlds) << c.text;
        EXPECT_EQ(got.servers, c.expected.servers) << c.text;
        EXPECT_EQ(got.screenshots, c.expected.screenshots) << c.text;
    }
    EXPECT_TRUE(load_stars(dir.path(), "missing").worlds.empty());
    EXPECT_TRUE(load_stars(dir.path(), "../inst").worlds.empty());
}

// From a, b, a the toggle leaves b, a. It returns false although the key is still in the list, and
// a further toggle would remove the other one.
TEST_F(StarsTest, ARepeatedKeyLosesOnlyItsFirstOccurrence) {
    write(R"({"worlds": ["a", "b", "a"]})");
    EXPECT_FALSE(toggle("world", "a"));
    EXPECT_EQ(load_stars(dir.path(), "inst").worlds, (std::vector<std::string>{"b", "a"}));
}

// A missing list is filled in as empty while the others are kept. A damaged file counts as empty,
// so the next toggle replaces it and its old content is gone.
TEST_F(StarsTest, AFileWithoutAListOrUnreadableIsWrittenOverWhole) {
    write(R"({"worlds": ["w"]})");
    EXPECT_TRUE(toggle("screenshot", "s.png"));
    EXPECT_EQ(test_kit::contents(file()),
              "{\n  \"worlds\": [\n    \"w\"\n  ],\n  \"servers\": [],\n"
              "  \"screenshots\": [\n    \"s.png\"\n  ]\n}");
    write("{damaged");
    EXPECT_TRUE(toggle("server", "k"));
    Stars stars = load_stars(dir.path(), "inst");
    EXPECT_TRUE(stars.worlds.empty());
    EXPECT_EQ(stars.servers, (std::vector<std::string>{"k"}));
}

// Each thread stars ten keys of its own, t * 10 + i, which gives 0 to 79 without overlap. A toggle
// is a read, a change and a write of the whole file, so two that interleaved would drop a key and
// the count would fall below 80.
TEST_F(StarsTest, ConcurrentTogglesAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i)
                (void)toggle_star(core, "inst", "world", std::to_string(t * 10 + i));
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(load_stars(dir.path(), "inst").worlds.size(), 80u);
}

TEST_F(StarsTest, AnIdThatIsNotAPlainNameFails) {
    auto r = toggle_star(core, "a/b", "world", "x");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "instance 'a/b' was not found");
}

}  // namespace
}  // namespace vexora
