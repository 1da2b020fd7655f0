/*
 * Checks how one row of a mod list becomes a pack mod: whether it can refer to Modrinth or
 * CurseForge or has to be embedded, and how folder, name, side, flavors and option are filled in.
 * SetUp() starts the fake platform, writes its addresses into the temporary folder and builds both
 * clients from them; context() bundles the clients with the game folder. The tests write files
 * below game(), list rows with their expected results in a table and pass them to
 * job_resolve_mod_source(). The second test ends with resolve_mod_sources(), which takes a whole
 * list.
 */
#include "vexora-core/modpack/mod_source_job.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/http_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Flattens the source variant into one line, so a table can hold the expected value as text and a
// mismatch prints every field. Whatever is neither Modrinth nor CurseForge reads "embedded".
std::string describe(const packwiz::PackModSource& source) {
    if (const auto* m = std::get_if<packwiz::ModrinthSource>(&source))
        return fmt::format("modrinth {} {} {} {}", m->project_id, m->version_id, m->url, m->sha512);
    if (const auto* c = std::get_if<packwiz::CurseforgeSource>(&source))
        return fmt::format("curseforge {} {} {}", c->project_id, c->file_id, c->sha1);
    return "embedded";
}

ModSourceItem row(std::string path, std::string source, std::optional<std::string> project,
                  std::optional<std::string> version) {
    // Taken before path is moved from below. Both separators count, so "x\y\b.jar" gives "b.jar";
    // without one, find_last_of() returns npos, npos + 1 wraps to 0 and the whole path is the file
    // name.
    const std::string file = path.substr(path.find_last_of("/\\") + 1);
    return ModSourceItem{"Name",
                         file,
                         std::move(path),
                         "client",
                         std::move(source),
                         std::move(project),
                         std::move(version)};
}

class ModSourceJob : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fake_.start());
        fake_.write_endpoints(dir_.path());
        const platform::Endpoints endpoints = platform::load_endpoints(dir_.path());
        // The sleep handed to the client does nothing, so waits between attempts cost the test no
        // time.
        modrinth_ = std::make_unique<modplatform::ModrinthClient>(modplatform::ModrinthClient{
            modrinth_cache_dir(dir_.path()), modplatform::build_http_client().client, endpoints,
            [](std::chrono::milliseconds) {}});
        // The pacer gets a clock that stands still and a sleep that returns at once, which keeps
        // its timing out of the results.
        curseforge_ = std::make_unique<modplatform::CurseforgeClient>(modplatform::CurseforgeClient{
            curseforge_cache_dir(dir_.path()), "key", modplatform::build_http_client().client,
            endpoints,
            std::make_shared<modplatform::CurseforgePacer>(
                [] { return std::chrono::steady_clock::time_point{}; },
                [](std::chrono::milliseconds) {})});
    }
    // A null CurseForge pointer stands for an export without that client. The pointer is borrowed
    // from the fixture, so a context must not outlive the test. The remaining settings start out
    // empty or false, and a test fills in those it needs.
    ModSourceContext context(bool with_curseforge) const {
        return ModSourceContext{game(), *modrinth_, with_curseforge ? curseforge_.get() : nullptr,
                                {},     {},         false};
    }
    fs::path game() const { return dir_.path() / "minecraft"; }

    // Declared first and so destroyed last, after the clients and the server that were set up with
    // this folder.
    test_kit::TempDir dir_;
    fixture::FakePlatform fake_;
    std::unique_ptr<modplatform::ModrinthClient> modrinth_;
    std::unique_ptr<modplatform::CurseforgeClient> curseforge_;
};

TEST_F(ModSourceJob, SourcesFromTheLookups) {
    const std::string bytes = "the mod's bytes";
    // CurseForge sources are expected to carry the hash of the local file, not one from the
    // platform's answer.
    const std::string sha1 = modplatform::hash_hex("sha1", bytes);
    // A Modrinth version that resolves, one without SHA-512; every other lookup answers 404.
    fake_.serve_modrinth_pack("proj", "ver1", "archive bytes");
    // Address and SHA-512 of a Modrinth source come from the version answer: the expected hash is
    // that of "archive bytes", although the local file holds other bytes.
    const std::string resolved_url = fixture::file_url(fake_.base(), "packs/ver1.mrpack");
    fake_.server().answer(
        "/modrinth/v2/version/nosha",
        test_kit::Answer::json(
            R"({"id":"nosha","version_number":"1","files":[{"url":"http://127.0.0.1:1/a.jar","filename":"a.jar","primary":true,"hashes":{"sha1":"00"}}]})"));
    fixture::CfFile normal;
    normal.project_id = 123;
    normal.file_id = 456;
    normal.file_name = "normal.jar";
    // With manual_only the answer has a null downloadUrl, and the file has to be embedded. Only
    // the lookup tells that, so without a client a CurseForge row with valid ids keeps its
    // reference, as 123/456 and -5/6 do.
    fixture::CfFile manual = normal;
    manual.project_id = 7;
    manual.file_id = 8;
    manual.manual_only = true;
    fake_.serve_curseforge_files({normal, manual});

    struct Case {
        ModSourceItem item;
        bool curseforge_client;
        std::string source;
    };
    // A CurseForge id may carry a sign ("+123" becomes 123, "-5" stays -5) but needs digits and
    // nothing after them: "12a", "", "+" and the 20-digit number, which exceeds 64 bits, lead to
    // embedding. The source name is matched with its case. A failed lookup counts differently per
    // platform: CurseForge 9/10 keeps its reference, since both ids and the local SHA-1 are at
    // hand, while Modrinth "offline" is embedded, since address and SHA-512 would come from the
    // answer.
    const std::vector<Case> cases{
        {row("mods/a.jar", "curseforge", "+123", "456"), true, "curseforge 123 456 " + sha1},
        {row("mods/a.jar", "curseforge", "-5", "6"), false, "curseforge -5 6 " + sha1},
        {row("mods/a.jar", "curseforge", "12a", "456"), true, "embedded"},
        {row("mods/a.jar", "curseforge", "123", ""), true, "embedded"},
        {row("mods/a.jar", "curseforge", "+", "456"), true, "embedded"},
        {row("mods/a.jar", "curseforge", "99999999999999999999", "1"), false, "embedded"},
        {row("mods/a.jar", "curseforge", "123", std::nullopt), false, "embedded"},
        {row("mods/a.jar", "curseforge", "123", "456"), false, "curseforge 123 456 " + sha1},
        {row("mods/a.jar", "curseforge", "7", "8"), true, "embedded"},  // manual only
        {row("mods/a.jar", "curseforge", "9", "10"), true,
         "curseforge 9 10 " + sha1},  // lookup fails
        {row("mods/a.jar", "CurseForge", "123", "456"), true, "embedded"},
        {row("mods/a.jar", "modrinth", "proj", "ver1"), true,
         "modrinth proj ver1 " + resolved_url + " " + fixture::sha512_hex("archive bytes")},
        {row("mods/a.jar", "modrinth", "proj", "offline"), true, "embedded"},
        {row("mods/a.jar", "modrinth", "proj", "nosha"), true, "embedded"},
        {row("mods/a.jar", "modrinth", "proj", std::nullopt), true, "embedded"},
        {row("mods/a.jar", "local", "proj", "ver1"), true, "embedded"},
        {row("mods/a.jar", "manual", std::nullopt, std::nullopt), true, "embedded"},
    };
    test_kit::write_file(game() / "mods/a.jar", bytes);
    for (const Case& c : cases) {
        auto mod = job_resolve_mod_source(context(c.curseforge_client), c.item);
        ASSERT_TRUE(mod.has_value()) << c.item.source;
        EXPECT_EQ(describe(mod->source), c.source)
            << c.item.source << " " << c.item.project_id.value_or("-") << " "
            << c.item.version_id.value_or("-");
        // The bytes are filled in for linked mods too, not only for embedded ones.
        EXPECT_EQ(mod->content, bytes);
    }
    // CurseForge asks once per file at most; its cache answers the rest.
    EXPECT_EQ(fake_.count("/cf/v1/mods/123/files/456"), 1);
}

TEST_F(ModSourceJob, FieldsOfThePackMod) {
    // A backslash is an ordinary character in a Linux file name, so the last entry creates a
    // single file directly in the game folder. Its row below still expects the folder "x\y".
    for (const std::string path : {"mods/a.jar", "shaderpacks/s.zip", "bare.jar", "x\\y\\b.jar"})
        test_kit::write_file(game() / path, "bytes");

    ModSourceContext ctx = context(false);
    // Both maps are keyed by the path as the row gives it, relative to the game folder.
    ctx.optional = {{"mods/a.jar", ExportOptional{false, "Pick me"}}};
    ctx.flavor_assignments = {{"mods/a.jar", {"fast"}}, {"shaderpacks/s.zip", {"pretty", "fast"}}};

    struct Case {
        ModSourceItem item;
        bool export_flavors;
        std::optional<std::string> folder;  // none: no result
        std::string name, side;
        std::vector<std::string> flavors;
        std::optional<packwiz::PackModOption> option;
    };
    // An empty name falls back to the file name. "Client" with a capital is not a known side and
    // becomes "both", whereas "client" and "server" are kept.
    ModSourceItem unnamed = row("shaderpacks/s.zip", "local", std::nullopt, std::nullopt);
    unnamed.name = "";
    unnamed.side = "Client";
    ModSourceItem server = row("bare.jar", "local", std::nullopt, std::nullopt);
    server.side = "server";
    // Turning export_flavors off takes the flavors from mods/a.jar but leaves the option that
    // ctx.optional gives it. s.zip has no entry there: its option, without text and on by default,
    // appears with the flavors and goes with them. bare.jar has no folder in its path and lands in
    // "mods". gone/c.jar was never written, so it yields no result.
    const std::vector<Case> cases{
        {row("mods/a.jar", "local", {}, {}),
         true,
         "mods",
         "Name",
         "client",
         {"fast"},
         packwiz::PackModOption{"Pick me", false}},
        {row("mods/a.jar", "local", {}, {}),
         false,
         "mods",
         "Name",
         "client",
         {},
         packwiz::PackModOption{"Pick me", false}},
        {unnamed,
         true,
         "shaderpacks",
         "s.zip",
         "both",
         {"pretty", "fast"},
         packwiz::PackModOption{"", true}},
        {unnamed, false, "shaderpacks", "s.zip", "both", {}, std::nullopt},
        {server, true, "mods", "Name", "server", {}, std::nullopt},
        {row("x\\y\\b.jar", "local", {}, {}), true, "x\\y", "Name", "client", {}, std::nullopt},
        {row("gone/c.jar", "local", {}, {}), true, std::nullopt, "", "", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        ctx.export_flavors = c.export_flavors;
        auto mod = job_resolve_mod_source(ctx, c.item);
        // Once both sides agree, a present result also means that *c.folder may be read.
        ASSERT_EQ(mod.has_value(), c.folder.has_value()) << c.item.path;
        if (!mod) continue;
        EXPECT_EQ(mod->folder, *c.folder) << c.item.path;
        EXPECT_EQ(mod->name, c.name) << c.item.path;
        EXPECT_EQ(mod->filename, c.item.filename) << c.item.path;
        EXPECT_EQ(mod->side, c.side) << c.item.path;
        EXPECT_EQ(mod->flavors, c.flavors) << c.item.path;
        // Has to end the test on a mismatch, because mod->option is dereferenced whenever the
        // table expects an option.
        ASSERT_EQ(mod->option.has_value(), c.option.has_value()) << c.item.path;
        if (c.option) {
            EXPECT_EQ(mod->option->description, c.option->description);
            EXPECT_EQ(mod->option->default_on, c.option->default_on);
        }
    }

    // Over the pool: a file deleted after the listing drops out alone, the order stays.
    const std::vector<ModSourceItem> items{row("gone/c.jar", "local", {}, {}),
                                           row("bare.jar", "local", {}, {}),
                                           row("mods/a.jar", "local", {}, {})};
    auto results = resolve_mod_sources(items, 2, ctx);
    ASSERT_TRUE(results.has_value());
    // A missing file leaves an empty slot rather than a shorter list, so a result can be matched
    // to its item by index.
    ASSERT_EQ(results->size(), 3u);
    EXPECT_FALSE((*results)[0].has_value());
    ASSERT_TRUE((*results)[1].has_value() && (*results)[2].has_value());
    EXPECT_EQ((*results)[1]->filename, "bare.jar");
    EXPECT_EQ((*results)[2]->filename, "a.jar");
}

}  // namespace
}  // namespace vexora
