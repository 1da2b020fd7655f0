// The packwiz commands through `vexora-harness dispatch`: the optional mods and flavor groups
// of a pack, the branches of a GitHub pack, and the branch and flavors of a packwiz instance.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using packwiz::fixture::PackEntry;
using test_kit::Answer;

// `extra` goes in verbatim between `filename` and `[download]`, so its plain keys are top-level
// ones until it opens a table of its own. `name` and `filename` pass through toml_string, while
// `extra` must already be valid TOML.
std::string metafile(std::string_view name, std::string_view filename, std::string_view extra) {
    return fmt::format(
        "name = {}\nfilename = {}\n{}\n[download]\nurl = \"https://example.invalid/f\"\n"
        "hash-format = \"sha1\"\nhash = \"00\"\n",
        packwiz::fixture::toml_string(name), packwiz::fixture::toml_string(filename), extra);
}

// Opens the `[option]` table, so where it is joined matters: `side` has to come before it to stay
// a top-level key, while `default` and `description` have to follow it to belong to the option.
const char* const kOptional = "\n[option]\noptional = true\n";

PackEntry meta(std::string path, std::string text) {
    PackEntry e;
    e.path = std::move(path);
    e.metafile = true;
    e.metafile_text = std::move(text);
    return e;
}

// Starts from a JSON answer and overrides only the content type, so the body can be any text.
Answer typed(std::string body, std::string content_type) {
    Answer a = Answer::json(std::move(body));
    a.content_type = std::move(content_type);
    return a;
}

class PackwizCommands : public ModpackFixture {
protected:
    // Every file of the pack served under /packs/<name>/; answers its pack.toml address.
    std::string host_pack(const std::string& name, const packwiz::fixture::PackSpec& layout) {
        const auto pack = packwiz::fixture::generate_pack(layout, base());
        // Every file goes out through Answer::json, TOML included. A test can call web().answer
        // again for one of these paths afterwards to put another answer in its place.
        for (const auto& [path, bytes] : pack.pack_files)
            web().answer("/packs/" + name + "/" + path, Answer::json(bytes));
        return base() + "/packs/" + name + "/pack.toml";
    }
    // Serves pack.toml alone. The index it names gets no answer, so a command that goes on to read
    // the index fails with a 404, and one that succeeds did not need it.
    std::string serve_pack_toml(const std::string& name, const std::string& text) {
        web().answer("/packs/" + name + "/pack.toml", Answer::json(text));
        return base() + "/packs/" + name + "/pack.toml";
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
    // void. A reply without `err` fails here and yields an empty string, so the caller's
    // comparison with the wanted message fails too.
    std::string err(const std::string& cmd, Json args) {
        Json reply = dispatch().call(cmd, std::move(args));
        EXPECT_TRUE(reply.contains("err")) << cmd << ": " << reply.dump();
        return reply.contains("err") ? reply["err"].get<std::string>() : "";
    }
    // The raw text rather than parsed JSON, so a before and after comparison also notices a
    // rewrite that only changes the layout of the file.
    std::string instance_text(const std::string& id) const {
        return test_kit::contents(instance_dir(id) / "instance.json");
    }
};

TEST_F(PackwizCommands, InspectPackwizReadsAFilePackAndReportsTheFirstFailingMetafile) {
    packwiz::fixture::PackSpec layout;
    // Four entries of which two are expected back: "Plain" has no `[option]` table, and "Server"
    // is optional but its side is `server`. "X" gives no side, default or description, and so
    // shows the values filled in for them.
    layout.entries = {
        meta("mods/with space.pw.toml", metafile("Spaced", "with space.jar",
                                                 "side = \"client\"\n" + std::string(kOptional) +
                                                     "default = true\ndescription = \" d \"\n")),
        meta("mods/plain.pw.toml", metafile("Plain", "plain.jar", "")),
        meta("mods/server.pw.toml",
             metafile("Server", "s.jar", "side = \"server\"\n" + std::string(kOptional))),
        meta("shaderpacks/x.pw.toml", metafile("X", "x.zip", kOptional)),
    };
    const fs::path folder = scratch() / "my pack";
    packwiz::fixture::write_pack(packwiz::fixture::generate_pack(layout, base()), folder);
    // The folder and one metafile have a space in their names, and the address is joined without
    // percent-encoding, so the command has to take it as it is.
    const std::string url = "file://" + (folder / "pack.toml").string();

    // Comparing the dumped text also fixes the order of the keys and shows that a missing
    // description is written as null rather than left out.
    EXPECT_EQ(
        dispatch().ok("inspect_packwiz", {{"url", url}}).dump(),
        R"([{"id":"mods/with space.pw.toml","name":"Spaced","description":" d ","default":true,"side":"client","category":"mods"},)"
        R"({"id":"shaderpacks/x.pw.toml","name":"X","description":null,"default":false,"side":"both","category":"shaderpacks"}])");

    // Over HTTP: the metafile that answers 404 is named, the others were read.
    const std::string hosted = host_pack("a", layout);
    // Replaces the answer host_pack registered for this path, so it must come after that call. The
    // failing metafile is the second of four, and the counts below show that the last one was
    // still fetched.
    web().answer("/packs/a/mods/plain.pw.toml", Answer::status_only(404));
    EXPECT_EQ(err("inspect_packwiz", {{"url", hosted}}),
              "modpack error: network error: GET " + base() +
                  "/packs/a/mods/plain.pw.toml -> 404 Not Found");
    EXPECT_EQ(web().count("/packs/a/shaderpacks/x.pw.toml"), 1);
    EXPECT_EQ(web().count("/packs/a/mods/with space.pw.toml"), 1);

    // Empties the request log so that the check after the loop covers only the calls with a blank
    // address, which must answer an empty list without touching the network.
    web().clear_log();
    for (const char* blank : {"", "   "}) {
        EXPECT_EQ(dispatch().ok("inspect_packwiz", {{"url", blank}}), Json::array());
        EXPECT_EQ(dispatch().ok("inspect_packwiz_flavors", {{"url", blank}}), Json::array());
    }
    EXPECT_TRUE(web().requests().empty());
    // Null is not treated as a blank address: it is refused as a bad argument.
    EXPECT_TRUE(err("inspect_packwiz", {{"url", nullptr}})
                    .starts_with("invalid args `url` for command `inspect_packwiz`"));
}

TEST_F(PackwizCommands, APackTomlThatIsNotUtf8IsAReadErrorAndEveryAnswerStaysUtf8) {
    // The byte 0x82 is a UTF-8 continuation byte with no lead byte before it, so the text is
    // invalid from there on.
    const std::string toml = "name = \"\x82\"\n[index]\nfile = \"index.toml\"\n";
    const fs::path folder = scratch() / "latin";
    test_kit::write_file(folder / "pack.toml", toml);
    const std::string file = "file://" + (folder / "pack.toml").string();
    const std::string hosted = serve_pack_toml("latin", toml);
    // Every line of the harness is parsed as JSON, which takes valid UTF-8: a reply line that is
    // not would leave its call without an answer.
    const std::string io = "modpack error: i/o error on " + (folder / "pack.toml").string() + ": ";
    // All three commands get the same arguments. Only the create command has a use for `name`, and
    // the inspect commands must reach the read error despite the extra key.
    for (const char* cmd :
         {"inspect_packwiz", "inspect_packwiz_flavors", "create_packwiz_instance"}) {
        SCOPED_TRACE(cmd);
        const std::string error = err(cmd, {{"name", "L"}, {"url", file}});
        EXPECT_TRUE(error.starts_with(io)) << error;
    }
    // A web body is read with the byte replaced: the pack reads, and the missing index is next.
    EXPECT_EQ(
        err("inspect_packwiz", {{"url", hosted}}),
        "modpack error: network error: GET " + base() + "/packs/latin/index.toml -> 404 Not Found");
    // A name of only spaces falls back to the one in pack.toml, where the bad byte has become
    // U+FFFD, written EF BF BD in UTF-8. Creation succeeds although index.toml answers 404.
    const Json made = dispatch().ok("create_packwiz_instance", {{"name", "  "}, {"url", hosted}});
    EXPECT_EQ(made["name"], "\xEF\xBF\xBD");
}

TEST_F(PackwizCommands, InspectPackwizFlavorsListsDeclaredGroupsThenOnOffGroups) {
    packwiz::fixture::PackSpec layout;
    // Declares one group with a bare string as its choice and one with a table, then ties
    // bound.pw.toml to the flavor `fancy`. That mod is optional, yet because of the tie it must
    // not get an on/off group of its own.
    layout.unsup_toml =
        "[flavor_groups.shaders]\nchoices = [\"fancy\"]\n[flavor_groups.Looks]\nside = \"client\"\n"
        "choices = [{ id = \"dark\", name = \"Dark\" }]\n[metafile.'/mods/bound.pw.toml']\nflavors "
        "= \"fancy\"\n";
    layout.entries = {
        meta("mods/bound.pw.toml", metafile("Bound", "b.jar", kOptional)),
        meta("mods/perf/sodium.pw.toml",
             metafile("Sodium", "s.jar",
                      "side = \"client\"\n" + std::string(kOptional) + "default = true\n")),
    };
    auto pack = packwiz::fixture::generate_pack(layout, base());
    // Appended as text, so the key falls into whichever table the generated pack.toml ends with.
    // It has to be added before write_pack puts the files on disk.
    pack.pack_files["pack.toml"] += "unsup = \"0.2\"\n";
    const fs::path folder = scratch() / "unsup pack";
    packwiz::fixture::write_pack(pack, folder);

    const Json groups = dispatch().ok("inspect_packwiz_flavors",
                                      {{"url", "file://" + (folder / "pack.toml").string()}});
    ASSERT_TRUE(groups.is_array()) << groups.dump();
    std::vector<std::string> ids;
    for (const auto& g : groups) ids.push_back(g["id"]);
    // `Looks` comes before `shaders` although it is declared second: capital L sorts before small
    // s. `bound` is absent.
    EXPECT_EQ(ids, (std::vector<std::string>{"Looks", "shaders", "sodium"}));
    // The group id is `sodium`, not the metafile path that inspect_packwiz uses as id. The
    // option's `default = true` marks the `sodium_on` choice; the other one is false.
    EXPECT_EQ(groups[2].dump(),
              R"({"id":"sodium","name":"Sodium","description":null,"side":"client","choices":[)"
              R"({"id":"sodium_on","name":"On","description":null,"default":true},)"
              R"({"id":"sodium_off","name":"Off","description":null,"default":false}]})");
}

TEST_F(PackwizCommands, ListPackwizBranchesProbesEachBranch) {
    web().answer(std::string(kGithubApi) + "/repos/alice/pack/branches",
                 Answer::json(R"([{"name":"main"},{"name":"dev"},{"name":"1.20"}])"));
    // Only `main` and `1.20` have a pack.toml in the `pack` folder, so `dev` must drop out of the
    // list. The body "x" is not a valid pack, which shows that the probe does not parse what it
    // gets.
    web().answer(std::string(kGithubRaw) + "/alice/pack/main/pack/pack.toml", Answer::json("x"));
    web().answer(std::string(kGithubRaw) + "/alice/pack/1.20/pack/pack.toml", Answer::json("x"));
    const std::string raw = base() + kGithubRaw;
    const Json want =
        Json::array({{{"name", "main"}, {"pack_url", raw + "/alice/pack/main/pack/pack.toml"}},
                     {{"name", "1.20"}, {"pack_url", raw + "/alice/pack/1.20/pack/pack.toml"}}});

    const std::string web_base = base() + kGithubWeb;
    // Cuts the scheme off by skipping the three characters of "://", leaving the host and what
    // follows it.
    const std::string host_alone = web_base.substr(web_base.find("://") + 3);
    // Three spellings of the same repository and folder: a tree address with `.git` and spaces
    // around it, a blob address without a scheme, and a raw address. The second names `dev`, which
    // has no pack, yet the answer is the same, so the branch in the address does not narrow the
    // search.
    for (const std::string& repo : {" " + web_base + "/alice/pack.git/tree/main/pack ",
                                    host_alone + "/alice/pack/blob/dev/pack/pack.toml",
                                    raw + "/alice/pack/1.20/pack/pack.toml"}) {
        SCOPED_TRACE(repo);
        EXPECT_EQ(dispatch().ok("list_packwiz_branches", {{"repo", repo}}), want);
    }
    const auto asked = web().requests_to(std::string(kGithubApi) + "/repos/alice/pack/branches");
    // One listing per call, so the branches are asked for afresh each time. ASSERT guards the
    // indexing below.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].param("per_page"), "100");
    EXPECT_EQ(asked[0].header("Accept"), "application/vnd.github+json");

    // The short owner/name form is refused rather than completed to a full address.
    EXPECT_EQ(err("list_packwiz_branches", {{"repo", "alice/pack"}}),
              "modpack error: network error: not a GitHub repo URL: alice/pack");
    EXPECT_EQ(err("list_packwiz_branches", {{"repo", web_base + "/bob/gone"}}),
              "modpack error: network error: GitHub branches " + base() + kGithubApi +
                  "/repos/bob/gone/branches?per_page=100 -> 404 Not Found");
}

TEST_F(PackwizCommands, SwitchPackwizBranchTakesThePacksVersionsAndIcon) {
    const std::string old_url =
        serve_pack_toml("old", "name = \"Old\"\n[index]\nfile = \"index.toml\"\n");
    // `unsup`, the flavors, the optional mods and the lock are set to recognisable values because
    // a switch must carry them over unchanged.
    const std::string id = make_instance("Branchy", [&](Json& i) {
        i["pack"] = {{"kind", "packwiz"}, {"url", old_url}, {"unsup", true}};
        i["icon"] = "old-icon.png";
        i["unsup_flavors"] = Json::array({"dark"});
        i["optional_mods"] = Json::array({"mods/a.pw.toml"});
        i["modpack_locked"] = true;
    });
    ASSERT_FALSE(id.empty());

    struct Case {
        const char* name;
        std::string versions;  // the [versions] table's lines
        std::optional<Answer> icon;
        std::string minecraft;
        Json loader;
        Json loader_version;
        bool icon_changes;
    };
    // The cases run in order on one instance, so each starts from what the last one left. The
    // second gets 1.21.1 and vanilla although the first stored 1.20.4 and neo_forge, which shows
    // that missing versions take defaults instead of keeping old values. An empty `minecraft`
    // string is not missing and is stored as it is.
    const std::vector<Case> cases = {
        {"neoforge wins over fabric, png icon",
         "minecraft = \"1.20.4\"\nneoforge = \"21.0.1\"\nfabric = \"0.16.0\"\n",
         typed("png", "image/png"),
         "1.20.4",
         "neo_forge",
         {{"channel", "exact"}, {"value", "21.0.1"}},
         true},
        {"no minecraft, no loader, no icon",
         "",
         std::nullopt,
         "1.21.1",
         "vanilla",
         {{"channel", "stable"}},
         false},
        {"empty minecraft, icon as html",
         "minecraft = \"\"\nfabric = \"0.16.0\"\n",
         typed("<html>", "text/html"),
         "",
         "fabric",
         {{"channel", "exact"}, {"value", "0.16.0"}},
         false},
    };
    // The icon expected at this point, carried from case to case. The first case moves it to its
    // own icon.png, and the later two, with no icon or one served as HTML, must leave that address
    // in place.
    std::string icon = "old-icon.png";
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string name = "b" + std::to_string(n);
        // `[versions]` is the last table, so the lines of the case can simply be appended to it.
        const std::string url = serve_pack_toml(
            name, "name = \"B\"\n[index]\nfile = \"index.toml\"\n[versions]\n" + c.versions);
        if (c.icon) web().answer("/packs/" + name + "/icon.png", *c.icon);
        if (c.icon_changes) icon = base() + "/packs/" + name + "/icon.png";

        const Json reply = dispatch().ok("switch_packwiz_branch", {{"id", id}, {"url", url}});
        EXPECT_EQ(reply, read_instance_json(id));
        EXPECT_EQ(reply["minecraft_version"], c.minecraft);
        EXPECT_EQ(reply["loader"], c.loader);
        EXPECT_EQ(reply["loader_version"], c.loader_version);
        EXPECT_EQ(reply["pack"], (Json{{"kind", "packwiz"}, {"url", url}, {"unsup", true}}));
        EXPECT_EQ(reply["icon"], icon);
        EXPECT_EQ(reply["unsup_flavors"], Json::array({"dark"}));
        EXPECT_EQ(reply["optional_mods"], Json::array({"mods/a.pw.toml"}));
        EXPECT_EQ(reply["modpack_locked"], true);
        EXPECT_EQ(reply["name"], "Branchy");
        // The icon is asked for exactly once in each case, including the one where nothing is
        // served for it.
        EXPECT_EQ(web().count("/packs/" + name + "/icon.png"), 1);
    }
    EXPECT_FALSE(fs::exists(instance_dir(id) / "branding"));  // no icon file is copied
}

TEST_F(PackwizCommands, SwitchPackwizBranchRefusesInOrder) {
    const std::string readable =
        serve_pack_toml("ok", "name = \"Ok\"\n[index]\nfile = \"index.toml\"\n");
    // No answer is registered for this address, so fetching it gives the 404 in fetch_failure.
    const std::string missing = base() + "/packs/none/pack.toml";
    const std::string fetch_failure =
        "modpack error: network error: GET " + missing + " -> 404 Not Found";
    const std::string modrinth = make_instance("Mr", [](Json& i) {
        i["pack"] = {{"kind", "modrinth"}, {"project_id", "p"}, {"version_id", "v"}};
    });
    const std::string plain = make_instance("Plain");
    // Both texts are taken before the refused calls, so the comparison at the end shows that none
    // of them wrote to the instance.
    const std::string before_modrinth = instance_text(modrinth);
    const std::string before_plain = instance_text(plain);

    struct Case {
        std::string id;
        std::string url;
        std::string want;
    };
    // Pairing each bad instance with both addresses shows which check comes first. With the
    // missing pack, `nope` and the modrinth instance both report the fetch failure; with the
    // readable one, each reports its own error.
    for (const Case& c : std::vector<Case>{
             {"nope", readable, "instance 'nope' was not found"},
             {"nope", missing, fetch_failure},  // the pack is read before the instance
             {modrinth, readable, "modpack error: instance is not a packwiz pack"},
             {modrinth, missing, fetch_failure},
             {plain, readable, "modpack error: instance is not a packwiz pack"},
         }) {
        SCOPED_TRACE(c.id + " " + c.url);
        EXPECT_EQ(err("switch_packwiz_branch", {{"id", c.id}, {"url", c.url}}), c.want);
    }
    EXPECT_EQ(instance_text(modrinth), before_modrinth);
    EXPECT_EQ(instance_text(plain), before_plain);
    // Without a `url` the call is refused for its arguments, although this instance would also
    // fail the packwiz check.
    EXPECT_TRUE(err("switch_packwiz_branch", {{"id", plain}}).starts_with("invalid args `url`"));
}

TEST_F(PackwizCommands, SetPackwizFlavorsStoresTheListAsSent) {
    // Nothing is served at this address, so the calls below can succeed only without reading the
    // pack.
    const std::string url = base() + "/packs/any/pack.toml";
    const std::string id = make_instance("Flavored", [&](Json& i) {
        i["pack"] = {{"kind", "packwiz"}, {"url", url}, {"unsup", false}};
    });
    ASSERT_FALSE(id.empty());
    // No choice made yet is null, which is distinct from the empty list stored next.
    ASSERT_TRUE(read_instance_json(id)["unsup_flavors"].is_null());

    // An empty list is a real choice: it is stored as `[]`, and `unsup` goes from false to true
    // with it.
    Json reply = dispatch().ok("set_packwiz_flavors", {{"id", id}, {"flavors", Json::array()}});
    EXPECT_EQ(reply["unsup_flavors"], Json::array());
    EXPECT_EQ(reply["pack"], (Json{{"kind", "packwiz"}, {"url", url}, {"unsup", true}}));
    EXPECT_EQ(reply, read_instance_json(id));

    // Order, the repeated `b` and a flavor no pack declares must all survive, since the list is
    // neither sorted, deduplicated nor checked against the pack.
    const Json sent = Json::array({"b", "a", "b", "undeclared"});
    reply = dispatch().ok("set_packwiz_flavors", {{"id", id}, {"flavors", sent}});
    EXPECT_EQ(reply["unsup_flavors"], sent);
    EXPECT_EQ(read_instance_json(id)["unsup_flavors"], sent);

    // Bad arguments are refused before the instance is read.
    const std::string before = instance_text(id);
    // Three wrong shapes: null, a list with a number among the strings, and a bare string. None of
    // them is converted.
    for (const Json& flavors : {Json(nullptr), Json::array({"a", 1}), Json("a")}) {
        SCOPED_TRACE(flavors.dump());
        EXPECT_TRUE(err("set_packwiz_flavors", {{"id", id}, {"flavors", flavors}})
                        .starts_with("invalid args `flavors` for command `set_packwiz_flavors`"));
    }
    // Both arguments are bad here, and the error is about `flavors`, so the unknown id was not
    // looked up first. With a valid list, the last call of this test does reach the lookup and
    // reports the missing instance.
    EXPECT_TRUE(err("set_packwiz_flavors", {{"id", "nope"}, {"flavors", nullptr}})
                    .starts_with("invalid args `flavors`"));
    EXPECT_EQ(instance_text(id), before);

    const std::string modrinth = make_instance("Mr", [](Json& i) {
        i["pack"] = {{"kind", "modrinth"}, {"project_id", "p"}, {"version_id", "v"}};
    });
    const std::string before_modrinth = instance_text(modrinth);
    EXPECT_EQ(err("set_packwiz_flavors", {{"id", modrinth}, {"flavors", Json::array({"a"})}}),
              "modpack error: instance is not a packwiz pack");
    EXPECT_EQ(instance_text(modrinth), before_modrinth);
    EXPECT_EQ(err("set_packwiz_flavors", {{"id", "nope"}, {"flavors", Json::array()}}),
              "instance 'nope' was not found");
}

}  // namespace
}  // namespace e2e
