#include "vexora-core/modpack/packwiz_inspect.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/codec.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "test_kit/files.hpp"

namespace vexora {
namespace {

using packwiz::fixture::PackEntry;
using packwiz::fixture::toml_string;

// A metafile of the given side line ("" for none) and [option] body ("" for none).
std::string metafile(std::string_view name, std::string_view filename, std::string_view side_line,
                     std::string_view option) {
    std::string text =
        fmt::format("name = {}\nfilename = {}\n{}", toml_string(name), toml_string(filename),
                    side_line.empty() ? "" : std::string(side_line) + "\n");
    text +=
        "\n[download]\nurl = \"https://example.invalid/f\"\nhash-format = \"sha1\"\nhash = "
        "\"00\"\n";
    if (!option.empty()) text += fmt::format("\n[option]\n{}\n", option);
    return text;
}

PackEntry meta(std::string path, std::string text) {
    PackEntry e;
    e.path = std::move(path);
    e.metafile = true;
    e.metafile_text = std::move(text);
    return e;
}

template <class T>
std::string failure_text(const CoreResult<T>& result) {
    return result ? std::string("<succeeded>") : result.error().message();
}

const char* const kOptional = "optional = true";

class PackwizInspect : public ::testing::Test {
protected:
    // The pack written to disk, answered as its file:// address.
    std::string on_disk(const packwiz::fixture::PackSpec& layout,
                        const std::string& extra_versions = "") {
        auto pack = packwiz::fixture::generate_pack(layout, "http://127.0.0.1:1");
        pack.pack_files["pack.toml"] += extra_versions;  // [versions] is the last table
        packwiz::fixture::write_pack(pack, dir_.path() / "pack dir");
        return "file://" + (dir_.path() / "pack dir" / "pack.toml").string();
    }
    // The same pack served by the fake host.
    std::string hosted(const packwiz::fixture::PackSpec& layout,
                       const std::string& extra_versions = "") {
        auto pack = packwiz::fixture::generate_pack(layout, host_.base());
        pack.pack_files["pack.toml"] += extra_versions;
        host_.serve(pack);
        return host_.pack_url();
    }
    void SetUp() override {
        ASSERT_TRUE(host_.start());
        core_.data_dir = dir_.path() / "data";
    }

    test_kit::TempDir dir_;
    packwiz::fixture::FakePackHost host_;
    CoreContext core_;
};

TEST_F(PackwizInspect, OptionalClientRowsInIndexOrder) {
    packwiz::fixture::PackSpec layout;
    layout.entries = {
        meta("mods/sodium.pw.toml",
             metafile("Sodium", "sodium-0.6.jar", "side = \"client\"",
                      "optional = true\ndefault = true\ndescription = \" fast \"")),
        packwiz::fixture::plain_file("config/a.txt", "a"),
        meta("mods/plain.pw.toml", metafile("Plain", "plain.jar", "", "")),
        meta("mods/required.pw.toml",
             metafile("Required", "r.jar", "", "optional = false\ndefault = true")),
        meta("mods/server.pw.toml", metafile("Server", "s.jar", "side = \"server\"", kOptional)),
        meta("mods/capital.pw.toml", metafile("Capital", "c.jar", "side = \"Client\"", kOptional)),
        meta("mods/noside.pw.toml",
             metafile("No side", "n.jar", "", "optional = true\ndescription = \"  \"")),
        meta("mods/emptyside.pw.toml", metafile("Empty side", "e.jar", "side = \"\"", kOptional)),
        meta("top.pw.toml", metafile("Top", "top.zip", "side = \"both\"", kOptional)),
        meta("mods/extra/x.pw.toml", metafile("X", "x.jar", "", kOptional)),
        // The space is sent as %20 and read from the file whose name holds it.
        meta("resourcepacks/with space.pw.toml",
             metafile("Spaced", "with space.zip", "", kOptional)),
    };
    const std::string want =
        R"([{"id":"mods/sodium.pw.toml","name":"Sodium","description":" fast ","default":true,"side":"client","category":"mods"},)"
        R"({"id":"mods/noside.pw.toml","name":"No side","description":null,"default":false,"side":"both","category":"mods"},)"
        R"({"id":"mods/emptyside.pw.toml","name":"Empty side","description":null,"default":false,"side":"","category":"mods"},)"
        R"({"id":"top.pw.toml","name":"Top","description":null,"default":false,"side":"both","category":""},)"
        R"({"id":"mods/extra/x.pw.toml","name":"X","description":null,"default":false,"side":"both","category":"mods"},)"
        R"({"id":"resourcepacks/with space.pw.toml","name":"Spaced","description":null,"default":false,"side":"both","category":"resourcepacks"}])";

    for (const std::string& url : {on_disk(layout), hosted(layout)}) {
        SCOPED_TRACE(url);
        auto rows = inspect_packwiz(core_, url);
        ASSERT_TRUE(rows) << rows.error().message();
        EXPECT_EQ(json::to_text(*rows, json::Layout::Compact), want);
    }
    EXPECT_EQ(host_.count("/p/resourcepacks/with space.pw.toml"), 1);
}

TEST_F(PackwizInspect, NothingToChoose) {
    for (const char* blank : {"", "   ", "\xE2\x80\x83"}) {  // U+2003 counts as white space
        auto rows = inspect_packwiz(core_, blank);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->empty());
        auto groups = inspect_packwiz_flavors(core_, blank);
        ASSERT_TRUE(groups);
        EXPECT_TRUE(groups->empty());
    }
    packwiz::fixture::PackSpec layout;
    layout.entries = {packwiz::fixture::plain_file("config/a.txt", "a")};
    const std::string url = hosted(layout);
    auto rows = inspect_packwiz(core_, url);
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_TRUE(rows->empty());
    EXPECT_EQ(host_.requests(), (std::vector<std::string>{"/p/pack.toml", "/p/index.toml"}));
}

TEST_F(PackwizInspect, FirstFailureInIndexOrder) {
    packwiz::fixture::PackSpec layout;
    for (const char* name : {"a", "b", "c", "d"}) {
        layout.entries.push_back(
            meta(fmt::format("mods/{}.pw.toml", name), metafile(name, "x.jar", "", kOptional)));
    }
    const std::string base = host_.base() + "/p/";
    struct Case {
        const char* name;
        std::vector<std::string> removed;
        std::vector<std::pair<std::string, std::string>> replaced;
        std::string want_prefix;
    };
    const std::vector<Case> cases = {
        {"one metafile missing",
         {"/p/mods/c.pw.toml"},
         {},
         "modpack error: network error: GET " + base + "mods/c.pw.toml -> 404 Not Found"},
        {"two missing: the earlier one",
         {"/p/mods/d.pw.toml", "/p/mods/b.pw.toml"},
         {},
         "modpack error: network error: GET " + base + "mods/b.pw.toml -> 404 Not Found"},
        {"a broken metafile before a missing one",
         {"/p/mods/c.pw.toml"},
         {{"/p/mods/a.pw.toml", "name = ["}},
         "modpack error: failed to parse mods/a.pw.toml: "},
        {"index.toml missing",
         {"/p/index.toml"},
         {},
         "modpack error: network error: GET " + base + "index.toml -> 404 Not Found"},
        {"index.toml broken",
         {},
         {{"/p/index.toml", "[[files]"}},
         "modpack error: failed to parse index.toml: "},
        {"pack.toml broken",
         {},
         {{"/p/pack.toml", "name = 3"}},
         "modpack error: failed to parse pack.toml: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = hosted(layout);
        for (const auto& path : c.removed) host_.remove(path);
        for (const auto& [path, text] : c.replaced) host_.put(path, text);
        for (bool flavors : {false, true}) {
            const std::string failure = flavors ? failure_text(inspect_packwiz_flavors(core_, url))
                                                : failure_text(inspect_packwiz(core_, url));
            EXPECT_TRUE(failure.starts_with(c.want_prefix)) << failure;
        }
    }
}

TEST_F(PackwizInspect, FlavorGroupsDeclaredThenOnOff) {
    packwiz::fixture::PackSpec layout;
    layout.unsup_toml = R"(
[flavor_groups.zeta]
name = "Zeta"
choices = ["z"]

[flavor_groups.Alpha]
side = "client"
description = " looks "
choices = [{ id = "a1", name = "A one" }, { id = "a2" }]

[flavor_groups.beta]
side = "server"
choices = ["b"]

[metafile.sodium]
flavors = "a1"
)";
    layout.entries = {
        meta("mods/sodium.pw.toml", metafile("Sodium", "s.jar", "", kOptional)),
        meta("mods/perf/lithium.pw.toml",
             metafile("Lithium", "l.jar", "side = \"client\"", "optional = true\ndefault = true")),
        meta("resourcepacks/lithium.pw.toml", metafile("Lithium pack", "l.zip", "", kOptional)),
        meta("mods/srv.pw.toml", metafile("Srv", "v.jar", "side = \"server\"", kOptional)),
        meta("mods/plain.pw.toml", metafile("Plain", "p.jar", "", "")),
    };
    const std::string want =
        R"([{"id":"Alpha","name":"Alpha","description":" looks ","side":"client","choices":[)"
        R"({"id":"a1","name":"A one","description":null,"default":false},{"id":"a2","name":"a2","description":null,"default":false}]},)"
        R"({"id":"zeta","name":"Zeta","description":null,"side":"both","choices":[{"id":"z","name":"z","description":null,"default":false}]},)"
        R"({"id":"lithium","name":"Lithium","description":null,"side":"client","choices":[)"
        R"({"id":"lithium_on","name":"On","description":null,"default":true},{"id":"lithium_off","name":"Off","description":null,"default":false}]}])";
    auto groups = inspect_packwiz_flavors(core_, on_disk(layout, "unsup = \"0.2\"\n"));
    ASSERT_TRUE(groups) << groups.error().message();
    EXPECT_EQ(json::to_text(*groups, json::Layout::Compact), want);
}

TEST_F(PackwizInspect, UnsupTomlOnlyForPacksThatNameUnsup) {
    packwiz::fixture::PackSpec layout;
    layout.entries = {meta("mods/x.pw.toml", metafile("X", "x.jar", "", kOptional))};
    const std::string declared = "[flavor_groups.g]\nchoices = [\"c\"]\n";
    struct Case {
        const char* name;
        std::string versions;                   // added to [versions]
        std::optional<std::string> unsup_toml;  // none: 404
        std::vector<std::string> want_ids;      // group ids; empty with want_failure
        int unsup_requests;
        const char* want_failure = nullptr;
    };
    const std::vector<Case> cases = {
        {"no unsup version", "", declared, {"x"}, 0},
        {"blank unsup version", "unsup = \" \"\n", declared, {"x"}, 0},
        {"unsup version", "unsup = \"0.2\"\n", declared, {"g", "x"}, 1},
        {"unsup.toml missing", "unsup = \"0.2\"\n", std::nullopt, {"x"}, 1},
        {"unsup.toml broken",
         "unsup = \"0.2\"\n",
         "[flavor_groups",
         {},
         1,
         "modpack error: failed to parse unsup.toml: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout.unsup_toml = c.unsup_toml;
        const std::string url = hosted(layout, c.versions);
        host_.clear_log();
        auto groups = inspect_packwiz_flavors(core_, url);
        EXPECT_EQ(host_.count("/p/unsup.toml"), c.unsup_requests);
        if (c.want_failure != nullptr) {
            ASSERT_FALSE(groups);
            EXPECT_TRUE(groups.error().message().starts_with(c.want_failure))
                << groups.error().message();
            continue;
        }
        ASSERT_TRUE(groups) << groups.error().message();
        std::vector<std::string> ids;
        for (const auto& group : *groups) ids.push_back(group.id);
        EXPECT_EQ(ids, c.want_ids);
    }
}

}  // namespace
}  // namespace vexora
