/*
 * Parses small index texts and checks what is kept, what is tolerated and what fails the read.
 * Good texts go through one helper that reports a parse error and still hands back an index, while
 * the fault cases call the parser directly to look at its message. The last test follows a parsed
 * index one step further, into the rows of files a user can pick, and expects the list function
 * and the iterator to give the same rows in index order.
 */
#include "vexora-core/modpack/mrpack_index.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

// Reports a failed parse together with its text, then returns an empty index so that the caller
// can go on. It uses EXPECT because the ASSERT macros return without a value and so can't be used
// in a function that returns one. Tests that index into `files` must check its size first.
mrpack::Index read_ok(const std::string& text) {
    auto index = parse_mrpack_index(text);
    EXPECT_TRUE(index) << text << "\n" << (index ? "" : index.error().to_string());
    return index ? *index : mrpack::Index{};
}

TEST(MrpackIndex, ReadsWhatThePackNeeds) {
    // Besides the needed fields the text holds a number, a nested summary and a dependency named
    // "other": fields the reader has no use for must not fail it, and dependencies with unknown
    // names are kept.
    const auto index = read_ok(R"({
        "formatVersion": 1, "game": "minecraft", "versionId": "1.0", "summary": {"x": [1, 2]},
        "name": "Demo",
        "dependencies": {"minecraft": "1.20.1", "fabric-loader": "0.15.7", "other": "x",
                         "minecraft": "1.20.4"},
        "files": [
            {"path": "mods/a.jar", "fileSize": 12,
             "hashes": {"sha1": "abc", "sha512": "ABCDEF"},
             "env": {"client": "required", "server": "optional"},
             "downloads": ["https://host/a.jar", "https://mirror/a.jar"]},
            {"path": "mods/b.jar"}
        ]} )");
    EXPECT_EQ(index.name, "Demo");
    EXPECT_EQ(index.dependencies.at("minecraft"), "1.20.4")
        << "a repeated key keeps the later value";
    EXPECT_EQ(index.dependencies.at("fabric-loader"), "0.15.7");
    EXPECT_EQ(index.dependencies.at("other"), "x");
    ASSERT_EQ(index.files.size(), 2u);
    EXPECT_EQ(index.files[0].path, "mods/a.jar");
    EXPECT_EQ(index.files[0].hashes.sha512, "ABCDEF");
    // ASSERT, since the next check dereferences the optional.
    ASSERT_TRUE(index.files[0].env);
    EXPECT_EQ(index.files[0].env->server, "optional");
    EXPECT_EQ(index.files[0].downloads,
              (std::vector<std::string>{"https://host/a.jar", "https://mirror/a.jar"}));
    // The second entry has nothing but a path, so its hash and env must be absent and its
    // downloads an empty list rather than a fault.
    EXPECT_EQ(index.files[1].path, "mods/b.jar");
    EXPECT_FALSE(index.files[1].hashes.sha512);
    EXPECT_FALSE(index.files[1].env);
    EXPECT_TRUE(index.files[1].downloads.empty());
}

TEST(MrpackIndex, EdgeCasesThatRead) {
    // The text ends in a space, a tab, a carriage return and a line feed, none of which count as
    // trailing characters. Name and dependencies are left out and come back empty.
    const auto empty = read_ok(R"({"files": []} )"
                               "\t\r\n");
    EXPECT_EQ(empty.name, "");
    EXPECT_TRUE(empty.files.empty());
    EXPECT_TRUE(empty.dependencies.empty());

    struct Case {
        const char* entry;
        bool has_env;
        bool has_sha512;
        // What the client side makes of the file. The server value has no influence on it.
        mrpack::ClientNeed need;
    };
    using N = mrpack::ClientNeed;
    // A null env counts as absent, while an empty object counts as present with no client value;
    // both mean Required. Matching is exact, so "Optional" with a capital also falls back to
    // Required, and a file is left to choice or dropped only on the exact lower-case words. An
    // empty path is accepted by the reader.
    const Case cases[] = {
        {R"({"path": "p", "env": null})", false, false, N::Required},
        {R"({"path": "p", "env": {}})", true, false, N::Required},
        {R"({"path": "p", "hashes": {"sha1": "aa"}})", false, false, N::Required},
        {R"({"path": "p", "hashes": {"sha512": null}})", false, false, N::Required},
        {R"({"path": "p", "env": {"client": "Optional"}})", true, false, N::Required},
        {R"({"path": "p", "env": {"client": "required", "server": "optional"}})", true, false,
         N::Required},
        {R"({"path": "p", "env": {"client": "optional", "server": "unsupported"}})", true, false,
         N::Optional},
        {R"({"path": "p", "env": {"client": "unsupported", "server": "optional"}})", true, false,
         N::Unsupported},
        {R"({"path": "", "hashes": {"sha512": "00"}, "downloads": []})", false, true, N::Required},
    };
    for (const Case& c : cases) {
        // Puts the entry into a one-file index, so that a failure can be traced to that entry
        // alone.
        const auto index = read_ok(std::string(R"({"files": [)") + c.entry + "]}");
        ASSERT_EQ(index.files.size(), 1u) << c.entry;
        EXPECT_EQ(index.files[0].env.has_value(), c.has_env) << c.entry;
        EXPECT_EQ(index.files[0].hashes.sha512.has_value(), c.has_sha512) << c.entry;
        EXPECT_EQ(mrpack::client_need(index.files[0]), c.need) << c.entry;
    }
}

// One bad entry fails the read instead of being skipped. Null is refused for `files`, `downloads`
// and `hashes`, though the test above accepts it for `env` and `sha512`. A repeated field of the
// index or of a file is a fault too, unlike a repeated name within `dependencies`, where the later
// value wins.
TEST(MrpackIndex, FaultsFailTheWholeRead) {
    struct Case {
        const char* text;
        const char* message;  // found within the reader's message
    };
    const Case cases[] = {
        {R"({"files": [{"hashes": {}}]})", "missing field `path`"},
        {R"({"files": [], "files": []})", "duplicate field `files`"},
        {R"({"files": [{"path": "p", "path": "q"}]})", "duplicate field `path`"},
        {R"({"files": []} x)", "trailing characters"},
        {R"({"files": [{"path": 5}]})", "invalid type: integer `5`, expected a string"},
        {R"({"files": null})", "invalid type: null, expected a sequence"},
        {R"({"files": [{"path": "p", "downloads": null}]})", "invalid type: null"},
        {R"({"files": [{"path": "p", "hashes": null}]})", "invalid type: null"},
        {R"({"dependencies": {"minecraft": 1}})", "invalid type: integer `1`, expected a string"},
        {R"({"files": [{"path": "p", "env": {"client": true}}]})", "invalid type: boolean `true`"},
    };
    for (const Case& c : cases) {
        auto index = parse_mrpack_index(c.text);
        ASSERT_FALSE(index) << c.text;
        EXPECT_NE(index.error().to_string().find(c.message), std::string::npos)
            << c.text << " -> " << index.error().to_string();
    }
    // This entry point turns the reader's message into a CoreError of kind Modpack and puts the
    // name of the index in front of it, which is the text an install shows.
    auto core = read_mrpack_index(R"({"files": 1})");
    ASSERT_FALSE(core);
    EXPECT_EQ(core.error().kind(), CoreError::Kind::Modpack);
    EXPECT_TRUE(core.error().message().starts_with(
        "modpack error: parse modrinth.index.json: invalid type"))
        << core.error().message();
}

// Of seven entries three become rows. No env, "required", "unsupported" and the capital "OPTIONAL"
// all keep a file out. The side comes from the server value: "required" or "optional" gives
// "both", "unsupported" gives "client".
TEST(MrpackIndex, ListsOnlyFilesTheClientMayChoose) {
    const auto index = read_ok(R"({"files": [
        {"path": "mods/required.jar"},
        {"path": "mods/server-only.jar", "env": {"client": "unsupported", "server": "optional"}},
        {"path": "mods/sodium-fabric-0.5.8+mc1.20.4.jar", "env": {"client": "optional", "server": "required"}},
        {"path": "mods/client-pick.jar", "env": {"client": "required", "server": "optional"}},
        {"path": "resourcepacks/Shiny.zip", "env": {"client": "optional", "server": "unsupported"}},
        {"path": "options.txt", "env": {"client": "optional", "server": "optional"}},
        {"path": "mods/caps.jar", "env": {"client": "OPTIONAL", "server": "unsupported"}}
    ]})");
    const auto rows = optional_entries_of_index(index);
    struct Want {
        const char* id;
        const char* name;
        const char* side;
        const char* category;
    };
    // The category is the first part of the path, so a file at the top level is its own category.
    // The name drops a .jar or .zip ending and, for the mod, the loader and version tail, while
    // options.txt keeps its ending.
    const Want want[] = {
        {"mods/sodium-fabric-0.5.8+mc1.20.4.jar", "Sodium", "both", "mods"},
        {"resourcepacks/Shiny.zip", "Shiny", "client", "resourcepacks"},
        {"options.txt", "Options.txt", "both", "options.txt"},
    };
    // The loop indexes `want` by the rows' count, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, want[i].id);
        EXPECT_EQ(rows[i].name, want[i].name) << want[i].id;
        EXPECT_EQ(rows[i].side, want[i].side) << want[i].id;
        EXPECT_EQ(rows[i].category, want[i].category) << want[i].id;
        EXPECT_FALSE(rows[i].description) << want[i].id;
        EXPECT_TRUE(rows[i].optional) << want[i].id;
        // Being optional doesn't preselect a row: the user starts with none of them chosen.
        EXPECT_FALSE(rows[i].is_default) << want[i].id;
    }

    // The iterator yields the same rows one at a time, then nothing for good.
    OptionalEntryOfIndex entries(index);
    for (const Want& w : want) {
        auto row = entries.next();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->id, w.id);
    }
    EXPECT_FALSE(entries.next());
    EXPECT_FALSE(entries.next());
}

}  // namespace
}  // namespace vexora
