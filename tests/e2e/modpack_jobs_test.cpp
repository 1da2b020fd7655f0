// The modpack jobs through vexora-harness dispatch: installs into new instances (catalog and
// file), the sync, repair and reinstall of a packwiz instance, the update of catalog instances,
// the lock and the loader reset, and the one-job-per-instance rule.

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "packwiz/testing/pack_fixture.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace mp = vexora::fixture;
using namespace std::chrono_literals;

class ModpackJobs : public ModpackFixture {
protected:
    using Json = ModpackFixture::Json;

    // A packwiz pack under /packs/pw/; `slow` names a plain file answered after `delay`.
    std::string serve_packwiz(const std::vector<packwiz::fixture::PackEntry>& entries,
                              const std::string& slow = "", std::chrono::milliseconds delay = 0ms) {
        packwiz::fixture::PackSpec spec;
        spec.minecraft = "1.20.4";
        spec.neoforge = "20.4.200";
        spec.entries = entries;
        const auto pack = packwiz::fixture::generate_pack(spec, base());
        // Paths in pack_files are relative to the pack, so they get the /packs/pw/ prefix. `slow`
        // must equal such a path exactly, for example "config/slow.txt"; a name that matches
        // nothing delays nothing, and entries of pack.downloads cannot be delayed this way.
        for (const auto& [rel, bytes] : pack.pack_files) {
            test_kit::Answer a = test_kit::Answer::json(bytes);
            if (rel == slow) a.delay = delay;
            web().answer("/packs/pw/" + rel, a);
        }
        // Download paths are already complete paths on the server, so they are registered without
        // the pack prefix.
        for (const auto& [path, bytes] : pack.downloads)
            web().answer(path, test_kit::Answer::json(bytes));
        return base() + "/packs/pw/pack.toml";
    }
    std::string packwiz_instance(const std::vector<packwiz::fixture::PackEntry>& entries,
                                 const std::string& slow = "",
                                 std::chrono::milliseconds delay = 0ms) {
        // The pack is served before the instance is made. The lambda may hold `url` by reference
        // because make_instance runs it before returning.
        const std::string url = serve_packwiz(entries, slow, delay);
        return make_instance("Pw", [&](Json& i) {
            i["pack"] = {{"kind", "packwiz"}, {"url", url}, {"unsup", false}};
        });
    }

    // A Modrinth catalog version: its lookup, its project and the archive at /packs/{v}.mrpack.
    std::string serve_modrinth_version(const std::string& version,
                                       std::vector<std::pair<std::string, std::string>> deps,
                                       std::chrono::milliseconds delay = 0ms) {
        // Each version carries one mod whose name and bytes derive from the version: "v1" gives
        // mods/v1.jar holding "jar of v1". A test can therefore tell from the game directory which
        // version was installed.
        mp::MrpackSpec spec;
        spec.version_id = version;
        spec.dependencies = std::move(deps);
        mp::MrpackFile file;
        file.path = "mods/" + version + ".jar";
        file.bytes = "jar of " + version;
        spec.files.push_back(file);
        web().answer(mp::file_path(file.path), test_kit::Answer::json(file.bytes));
        // The archive is built once, and the same bytes are served and hashed below, so the hashes
        // in the lookup match the download. The delay is put on the archive alone: the version and
        // project lookups answer at once, and the job is held at the download.
        const std::string archive = mp::build_mrpack(spec, base());
        test_kit::Answer served = test_kit::Answer::json(archive);
        served.delay = delay;
        web().answer("/packs/" + version + ".mrpack", served);
        // "game_versions" stays at 1.20.1 whatever `deps` says. The update test serves v2 with
        // minecraft 1.20.2 and expects 1.20.2 to be stored, a value that only the archive holds,
        // so this field must not be what decides the result.
        const Json answer = {
            {"id", version},
            {"project_id", "proj"},
            {"version_number", version},
            {"game_versions", {"1.20.1"}},
            {"loaders", {"fabric"}},
            {"files",
             {{{"url", base() + "/packs/" + version + ".mrpack"},
               {"filename", version + ".mrpack"},
               {"primary", true},
               {"hashes",
                {{"sha512", mp::sha512_hex(archive)}, {"sha1", mp::sha1_hex(archive)}}}}}},
            {"dependencies", Json::array()}};
        web().answer(std::string(kModrinth) + "/v2/version/" + version,
                     test_kit::Answer::json(answer.dump()));
        // All versions belong to the one project "proj". Each call registers the same project
        // answer again, so versions can be served in any order.
        web().answer(std::string(kModrinth) + "/v2/project/proj",
                     test_kit::Answer::json(
                         R"({"id":"proj","slug":"proj","title":"Demo Pack","description":"A pack",)"
                         R"("body":"","icon_url":null,"downloads":1})"));
        return archive;
    }

    // A CurseForge file of project 100 holding a pack for Forge 47.2.0, served through the proxy.
    void serve_curseforge_file(int file_id) {
        // The zip does not depend on file_id: files 200 and 201 hold the same pack. After an
        // update only the recorded file_id tells them apart.
        mp::CfPackSpec spec;
        spec.loaders = {{"forge-47.2.0", true}};
        const std::string zip = mp::build_curseforge_zip(spec);
        const std::string url = fmt::format("{}/packs/cf-{}.zip", base(), file_id);
        web().answer(fmt::format("/packs/cf-{}.zip", file_id), test_kit::Answer::json(zip));
        // The hash is taken from the very bytes served at downloadUrl, so both must change
        // together if the zip is built differently.
        const Json file = {{"id", file_id},
                           {"modId", 100},
                           {"displayName", "pack"},
                           {"fileName", fmt::format("cf-{}.zip", file_id)},
                           {"downloadUrl", url},
                           {"gameVersions", {"1.20.1", "Forge"}},
                           {"hashes", {{{"value", mp::sha1_hex(zip)}, {"algo", 1}}}},
                           {"dependencies", Json::array()}};
        web().answer(fmt::format("{}/mods/100/files/{}", kCurseforgeProxy, file_id),
                     test_kit::Answer::json(Json{{"data", file}}.dump()));
        web().answer(
            std::string(kCurseforgeProxy) + "/mods/100",
            test_kit::Answer::json(
                R"({"data":{"id":100,"name":"Demo CF","slug":"demo-cf","summary":"","logo":null}})"));
    }

    // Only records `pack` in the instance; nothing is installed. The version it names need not be
    // served unless a job later asks for it, so the cancelled update can start from a v1 that has
    // no answers.
    std::string catalog_instance(const Json& pack) {
        return make_instance("Cat", [&](Json& i) { i["pack"] = pack; });
    }

    // A command's answer without its request id.
    Json call(const std::string& cmd, Json args) {
        // The id differs from request to request. Without it a test can compare the whole reply
        // with {"ok":null} or {"err":...}, which also catches unexpected extra keys.
        Json reply = dispatch().call(cmd, std::move(args));
        reply.erase("id");
        return reply;
    }
    // The job's events up to its modpack://done.
    std::vector<SeenEvent> job_events(std::size_t from, const std::string& id) {
        // `from` has to be marked before the command is sent. A later mark could miss early
        // events, and an older one could stop at the done of a previous job on the same instance.
        // Events of other instances inside the range are returned too.
        return events_until(from, "modpack://done", id);
    }
    // Relies on events_until ending its list with the done event. An empty list gives a null
    // value, so a comparison with the expected payload fails instead of back() being called on an
    // empty vector.
    static Json done_of(const std::vector<SeenEvent>& events) {
        return events.empty() ? Json() : events.back().payload;
    }
    // Returns the text unparsed, so that a comparison also notices a rewrite that changes only key
    // order or spacing.
    std::string instance_text(const std::string& id) const {
        return test_kit::contents(instance_dir(id) / "instance.json");
    }
    // Waits for the first modpack://progress of the instance after `from`.
    void wait_progress(std::size_t from, const std::string& id) {
        // Seeing progress proves that the job is under way, so a cancel sent next meets a running
        // job. The assertion returns from this helper only, and the calling test carries on after
        // a failure.
        ASSERT_TRUE(dispatch().wait_event("modpack://progress", id, from, 30s))
            << dispatch().transcript();
    }
    // No event named like `prefix` came at or after `from`.
    bool no_events(std::size_t from, const std::string& prefix) {
        // Looks only at lines that have already arrived and does not wait for more. Command
        // replies have no "event" key and are passed over.
        for (std::size_t i = from; i < dispatch().mark(); ++i) {
            const Json line = dispatch().parsed(i);
            if (line.contains("event") && line["event"].get<std::string>().starts_with(prefix))
                return false;
        }
        return true;
    }
};

TEST_F(ModpackJobs, InstallModpackFileReportsStartedProgressAndDone) {
    mp::MrpackSpec spec;
    mp::MrpackFile mod;
    mod.path = "mods/a.jar";
    mod.bytes = "a jar";
    spec.files.push_back(mod);
    web().answer(mp::file_path(mod.path), test_kit::Answer::json(mod.bytes));
    const fs::path demo = scratch() / "demo.mrpack";
    test_kit::write_file(demo, mp::build_mrpack(spec, base()));

    std::size_t from = dispatch().mark();
    EXPECT_EQ(call("install_modpack_file",
                   {{"filePath", demo.string()}, {"source", "modrinth"}, {"name", "Demo"}}),
              (Json{{"ok", nullptr}}));
    auto events = events_until(from, "pack://done");
    // Three is the least a successful install can give here: started, one progress event and done.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().name, "pack://started");
    const std::string id = events.front().payload.value("id", "");
    const auto progress = only(events, "pack://progress");
    ASSERT_FALSE(progress.empty());
    for (const auto& p : progress) {
        // Progress carries the fixed id "__install__" instead of the new instance's id. It is the
        // same id that cancel_op takes to stop an install.
        EXPECT_EQ(p.payload["instance_id"], "__install__");
        const std::string stage = p.payload["stage"];
        EXPECT_TRUE(stage == "checking_updates" || stage == "syncing_modpack" || stage == "running")
            << p.raw;
    }
    EXPECT_EQ(progress.back().payload["stage"], "running");
    EXPECT_EQ(progress.back().payload["message"], "Modpack ready");
    const Json done = events.back().payload;
    EXPECT_EQ(done["error"], nullptr);
    EXPECT_EQ(done["cancelled"], false);
    ASSERT_TRUE(done["instance"].is_object()) << events.back().raw;
    EXPECT_EQ(done["instance"]["id"], id);
    EXPECT_EQ(done["instance"]["name"], "Demo");
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods" / "a.jar"), "a jar");

    // A blank name takes the file's stem.
    const fs::path named = scratch() / "My Pack.mrpack";
    // The copy has the same content under another file name, so only the name can differ. The name
    // sent is three spaces, not an empty string, which checks that whitespace alone counts as
    // blank: "My Pack.mrpack" must give "My Pack".
    fs::copy_file(demo, named);
    from = dispatch().mark();
    dispatch().ok("install_modpack_file",
                  {{"filePath", named.string()}, {"source", "modrinth"}, {"name", "   "}});
    events = events_until(from, "pack://done");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().payload["instance"]["name"], "My Pack") << events.back().raw;
}

TEST_F(ModpackJobs, MissingPackFileGivesOnlyDoneWithTheIoText) {
    const std::string path = (scratch() / "absent.mrpack").string();
    const std::size_t from = dispatch().mark();
    dispatch().ok("install_modpack_file",
                  {{"filePath", path}, {"source", "modrinth"}, {"name", ""}});
    const auto events = events_until(from, "pack://done");
    ASSERT_EQ(events.size(), 1u);
    // The raw text is compared, which fixes the key order as well as the values. The x delimiter
    // is needed because the message contains )" after "os error 2", which would end a plain raw
    // string. Doubled braces are literal braces for fmt::format, and {} takes the path.
    EXPECT_EQ(
        events[0].raw,
        fmt::format(
            R"x({{"instance":null,"error":"i/o error on {}: No such file or directory (os error 2)","cancelled":false}})x",
            path));
}

TEST_F(ModpackJobs, CancelledCatalogInstallRemovesTheInstance) {
    serve_modrinth_version("v1", {{"minecraft", "1.20.1"}}, 2s);
    const std::size_t from = dispatch().mark();
    dispatch().ok("install_modpack", {{"source", "modrinth"},
                                      {"projectId", "proj"},
                                      {"versionId", "v1"},
                                      {"name", "Slow"},
                                      {"optional", nullptr},
                                      {"manualMods", nullptr}});
    auto started = dispatch().wait_event("pack://started", "", from, 30s);
    ASSERT_TRUE(started) << dispatch().transcript();
    const std::string id = dispatch().parsed(*started)["payload"].value("id", "");
    ASSERT_FALSE(id.empty());
    dispatch().ok("cancel_op", {{"instanceId", "__install__"}});
    const auto events = events_until(from, "pack://done");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().raw, R"({"instance":null,"error":null,"cancelled":true})");
    EXPECT_FALSE(fs::exists(instance_dir(id)));
}

TEST_F(ModpackJobs, AnInstallEndingFirstLeavesTheNewerInstallCancellable) {
    // The delays set the order of the two ends: v1 can finish after about 1 s, while v2 waits 4 s
    // for its archive. That leaves roughly 3 s in which v1 is done and v2 can still be cancelled.
    // Bringing the delays closer together would make the test depend on timing.
    serve_modrinth_version("v1", {{"minecraft", "1.20.1"}}, 1s);
    serve_modrinth_version("v2", {{"minecraft", "1.20.1"}}, 4s);
    const std::size_t from = dispatch().mark();
    // Both installs are sent without waiting in between, so they run side by side and share the
    // cancel id "__install__".
    for (const char* version : {"v1", "v2"})
        dispatch().ok("install_modpack", {{"source", "modrinth"},
                                          {"projectId", "proj"},
                                          {"versionId", version},
                                          {"name", version}});
    auto first = events_until(from, "pack://done");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().payload["instance"]["name"], "v1") << first.back().raw;
    // The first install removed only its own flag: the second's is still reachable.
    const std::size_t after = dispatch().mark();
    dispatch().ok("cancel_op", {{"instanceId", "__install__"}});
    // Searching from `after`, which was marked once v1 had finished, keeps v1's done from being
    // found again. The next done has to be that of v2.
    const auto second = events_until(after, "pack://done");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back().raw, R"({"instance":null,"error":null,"cancelled":true})");
}

TEST_F(ModpackJobs, ManualModsMustBePairsOfStrings) {
    // The four shapes break the rule in different ways: a list of one, a list of three, a pair
    // whose second item is a number, and a plain string where a list of pairs belongs.
    const Json bad[] = {Json::parse(R"([["a.jar"]])"), Json::parse(R"([["a.jar","/x","y"]])"),
                        Json::parse(R"([["a.jar",1]])"), Json::parse(R"("a.jar")")};
    const std::size_t from = dispatch().mark();
    for (const Json& manual : bad) {
        SCOPED_TRACE(manual.dump());
        Json reply = call("install_modpack", {{"source", "modrinth"},
                                              {"projectId", "p"},
                                              {"versionId", "v"},
                                              {"name", ""},
                                              {"manualMods", manual}});
        EXPECT_TRUE(reply.value("err", "").starts_with(
            "invalid args `manualMods` for command `install_modpack`: "))
            << reply.dump();
        reply = call("install_modpack_file", {{"filePath", "/x.mrpack"},
                                              {"source", "modrinth"},
                                              {"name", ""},
                                              {"manualMods", manual}});
        EXPECT_TRUE(reply.value("err", "").starts_with(
            "invalid args `manualMods` for command `install_modpack_file`: "))
            << reply.dump();
    }
    // no_events does not wait, so one more round trip gives an event sent after the last refusal
    // time to show up in the transcript.
    dispatch().ok("get_running");
    EXPECT_TRUE(no_events(from, "pack://"));
}

TEST_F(ModpackJobs, PackwizJobsReportOnlyPackwizStages) {
    using packwiz::fixture::plain_file;
    const std::string id =
        packwiz_instance({plain_file("config/a.txt", "a"), plain_file("config/b.txt", "b")});
    // Reinstall first: there is no packwiz.json yet.
    for (const char* command : {"reinstall_modpack", "sync_modpack", "repair_modpack"}) {
        SCOPED_TRACE(command);
        const std::size_t from = dispatch().mark();
        // All three commands run on the same instance in this order, so sync and repair work on
        // what reinstall has left behind.
        EXPECT_EQ(call(command, {{"instanceId", id}}), (Json{{"ok", nullptr}}));
        const auto events = job_events(from, id);
        EXPECT_EQ(done_of(events),
                  (Json{{"instance_id", id}, {"error", nullptr}, {"cancelled", false}}));
        const auto progress = only(events, "modpack://progress");
        EXPECT_FALSE(progress.empty());
        for (const auto& p : progress) {
            const std::string stage = p.payload["stage"];
            // "running", which ends a file install, is not accepted here: these jobs only bring
            // the pack's files up to date.
            EXPECT_TRUE(stage == "checking_updates" || stage == "syncing_modpack") << p.raw;
            // A total of 0 means that there is nothing to count yet, so current must be 0 too; a
            // pair such as 1 of 0 would be a meaningless progress value.
            if (p.payload["total"] == 0) {
                EXPECT_EQ(p.payload["current"], 0) << p.raw;
            }
        }
        EXPECT_EQ(test_kit::contents(game_dir(id) / "config" / "b.txt"), "b");
    }
}

TEST_F(ModpackJobs, SyncAndRepairFetchFromTheMirrorsOfEndpointsJson) {
    // A CurseForge-hosted mod has no address of its own: the job builds it on curseforge_cdn,
    // which only endpoints.json points at the fake.
    packwiz::fixture::PackSpec spec;
    spec.minecraft = "1.20.4";
    spec.entries = {
        packwiz::fixture::curseforge_mod("mods/cf.pw.toml", "cf.jar", "cf bytes", 300, 4567)};
    const auto pack = packwiz::fixture::generate_pack(spec, base());
    for (const auto& [rel, bytes] : pack.pack_files)
        web().answer("/packs/mirror/" + rel, test_kit::Answer::json(bytes));
    std::string mirrored;
    // The leading "/cdn" (4 characters) is replaced by the fake mirror's path, so "/cdn/x/cf.jar"
    // becomes kCurseforgeCdn + "/x/cf.jar". The bytes are registered only there, not under /cdn/.
    // The pack has a single download, so `mirrored` still names it after the loop.
    for (const auto& [path, bytes] : pack.downloads) {
        ASSERT_TRUE(path.starts_with("/cdn/")) << path;
        mirrored = std::string(kCurseforgeCdn) + path.substr(4);
        web().answer(mirrored, test_kit::Answer::json(bytes));
    }
    const std::string id = make_instance("Mirror", [&](Json& i) {
        i["pack"] = {
            {"kind", "packwiz"}, {"url", base() + "/packs/mirror/pack.toml"}, {"unsup", false}};
    });
    const fs::path jar = game_dir(id) / "mods" / "cf.jar";
    for (const char* command : {"sync_modpack", "repair_modpack"}) {
        SCOPED_TRACE(command);
        std::error_code ec;
        fs::remove(jar, ec);  // the repair must bring it back
        const std::size_t from = dispatch().mark();
        EXPECT_EQ(call(command, {{"instanceId", id}}), (Json{{"ok", nullptr}}));
        EXPECT_EQ(done_of(job_events(from, id)),
                  (Json{{"instance_id", id}, {"error", nullptr}, {"cancelled", false}}));
        EXPECT_EQ(test_kit::contents(jar), "cf bytes");
    }
    // The jar is absent before each command, so each has to download it once: one for sync and one
    // for repair makes 2. A higher count would mean repeated fetches, a lower one that a job got
    // the jar from somewhere else.
    EXPECT_EQ(web().count(mirrored), 2);
}

TEST_F(ModpackJobs, UnknownInstanceEndsWithNotFoundAndWritesNothing) {
    for (const char* command : {"sync_modpack", "repair_modpack", "reinstall_modpack"}) {
        SCOPED_TRACE(command);
        const std::size_t from = dispatch().mark();
        EXPECT_EQ(call(command, {{"instanceId", "nope"}}), (Json{{"ok", nullptr}}));
        const auto events = job_events(from, "nope");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(
            events[0].raw,
            R"({"instance_id":"nope","error":"instance 'nope' was not found","cancelled":false})");
    }
    // Checked after all three commands, so none of them may create a directory for an id that does
    // not exist.
    EXPECT_FALSE(fs::exists(instance_dir("nope")));
}

TEST_F(ModpackJobs, CancelledRepairEndsCancelledAndFreesTheInstance) {
    using packwiz::fixture::plain_file;
    const std::string id =
        packwiz_instance({plain_file("config/a.txt", "a"), plain_file("config/slow.txt", "s")},
                         "config/slow.txt", 3s);
    std::size_t from = dispatch().mark();
    dispatch().ok("repair_modpack", {{"instanceId", id}});
    // The slow file holds the repair for 3 s, so the cancel sent after the first progress event
    // still finds it at work.
    wait_progress(from, id);
    dispatch().ok("cancel_op", {{"instanceId", id}});
    EXPECT_EQ(done_of(job_events(from, id)),
              (Json{{"instance_id", id}, {"error", nullptr}, {"cancelled", true}}));
    // The job's flag and claim are gone: a new job starts, and a cancel of the id finds nothing.
    from = dispatch().mark();
    dispatch().ok("sync_modpack", {{"instanceId", id}});
    // A cancel flag left over from the repair would make this sync end with cancelled true, and a
    // claim left over would have it refused as busy.
    EXPECT_EQ(done_of(job_events(from, id))["cancelled"], false);
}

TEST_F(ModpackJobs, OneJobPerInstanceAndNoLaunchDuringIt) {
    using packwiz::fixture::plain_file;
    // The 2 s delay has to outlast all five refused commands below; otherwise the sync would end
    // and one of them could start.
    const std::string id =
        packwiz_instance({plain_file("config/slow.txt", "s")}, "config/slow.txt", 2s);
    const std::size_t from = dispatch().mark();
    dispatch().ok("sync_modpack", {{"instanceId", id}});
    const std::string busy =
        fmt::format("modpack error: a modpack job is already running for instance '{}'", id);
    for (const char* command :
         {"sync_modpack", "repair_modpack", "reinstall_modpack", "update_modpack", "launch"}) {
        SCOPED_TRACE(command);
        // The refusal comes straight back as "err" in the reply, unlike an unknown instance, whose
        // error is reported in the done event. launch gets the same text as the modpack commands.
        EXPECT_EQ(call(command, {{"instanceId", id}}), (Json{{"err", busy}}));
    }
    const auto events = job_events(from, id);
    EXPECT_EQ(only(events, "modpack://done").size(), 1u);
    // A refused command that emitted its own done would end the list early with an error in it.
    // The null error and the file's content show that the first sync ran through undisturbed.
    EXPECT_EQ(done_of(events)["error"], nullptr);
    EXPECT_EQ(test_kit::contents(game_dir(id) / "config" / "slow.txt"), "s");
}

TEST_F(ModpackJobs, UpdateStoresTheNewVersionOnlyAfterTheInstall) {
    serve_modrinth_version("v1", {{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.11"}});
    serve_modrinth_version("v2", {{"minecraft", "1.20.2"}, {"fabric-loader", "0.16.0"}});
    const std::string mr =
        catalog_instance({{"kind", "modrinth"}, {"project_id", "proj"}, {"version_id", "v1"}});

    // One update and the state expected after it. For a failing step the want_ fields hold what
    // the step before it left.
    struct Step {
        Json version;  // null: the recorded version again
        std::string want_version;
        std::string want_minecraft;
        bool fails;
    };
    // The order matters, because each step starts from the result of the one before. After v2 is
    // stored, the unserved v9 fails and must leave v2 with 1.20.2; null then installs v2 again,
    // and the last step shows that going back to v1 works as well.
    const Step steps[] = {
        {"v2", "v2", "1.20.2", false},
        {"v9", "v2", "1.20.2", true},      // not found: the old ids stay
        {nullptr, "v2", "1.20.2", false},  // the current version again
        {"v1", "v1", "1.20.1", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.version.dump());
        const std::size_t from = dispatch().mark();
        const Json args = {{"instanceId", mr}, {"versionId", s.version}};
        // A failed update must not touch the files; a successful one puts the version's back.
        if (!s.fails) fs::remove(game_dir(mr) / "mods" / (s.want_version + ".jar"));
        dispatch().ok("update_modpack", args);
        const Json done = done_of(job_events(from, mr));
        EXPECT_EQ(done["error"].is_string(), s.fails) << done.dump();
        EXPECT_EQ(done["cancelled"], false);
        const Json stored = read_instance_json(mr);
        EXPECT_EQ(stored["pack"]["version_id"], s.want_version);
        EXPECT_EQ(stored["minecraft_version"], s.want_minecraft);
        EXPECT_EQ(stored["loader"], "fabric");
        // On the failing step the jar was not removed beforehand, so finding it shows that the
        // failed update left v2's file in place. On the other steps it was removed, so the update
        // must have written it.
        EXPECT_EQ(test_kit::contents(game_dir(mr) / "mods" / (s.want_version + ".jar")),
                  "jar of " + s.want_version);
    }

    serve_curseforge_file(200);
    serve_curseforge_file(201);
    const std::string cf =
        catalog_instance({{"kind", "curseforge"}, {"project_id", "100"}, {"file_id", "200"}});
    std::size_t from = dispatch().mark();
    // File 999 has no answer on the server, so the update fails and the recorded "200" must
    // survive.
    dispatch().ok("update_modpack", {{"instanceId", cf}, {"versionId", "999"}});
    EXPECT_TRUE(done_of(job_events(from, cf))["error"].is_string());
    EXPECT_EQ(read_instance_json(cf)["pack"]["file_id"], "200");
    from = dispatch().mark();
    // The command takes versionId for both catalogs; for a CurseForge pack it ends up in file_id,
    // stored as the string "201".
    dispatch().ok("update_modpack", {{"instanceId", cf}, {"versionId", "201"}});
    EXPECT_EQ(done_of(job_events(from, cf))["error"], nullptr);
    const Json stored = read_instance_json(cf);
    EXPECT_EQ(stored["pack"],
              (Json{{"kind", "curseforge"}, {"project_id", "100"}, {"file_id", "201"}}));
    EXPECT_EQ(stored["minecraft_version"], "1.20.1");
    EXPECT_EQ(stored["loader"], "forge");
    // The pack names its loader as "forge-47.2.0". The instance stores this in two parts, the name
    // "forge" and an exact version "47.2.0", in place of the "stable" choice it was created with.
    EXPECT_EQ(stored["loader_version"], (Json{{"channel", "exact"}, {"value", "47.2.0"}}))
        << stored["loader_version"].dump();
}

TEST_F(ModpackJobs, CancelledUpdateLeavesInstanceJsonByteForByte) {
    serve_modrinth_version("v2", {{"minecraft", "1.20.2"}}, 3s);
    const std::string id =
        catalog_instance({{"kind", "modrinth"}, {"project_id", "proj"}, {"version_id", "v1"}});
    const std::string before = instance_text(id);
    const std::size_t from = dispatch().mark();
    dispatch().ok("update_modpack", {{"instanceId", id}, {"versionId", "v2"}});
    // The archive is held back for 3 s, so the job is cancelled after it has begun but before it
    // can have the new version's content.
    wait_progress(from, id);
    dispatch().ok("cancel_op", {{"instanceId", id}});
    EXPECT_EQ(done_of(job_events(from, id)),
              (Json{{"instance_id", id}, {"error", nullptr}, {"cancelled", true}}));
    EXPECT_EQ(instance_text(id), before);
}

TEST_F(ModpackJobs, LockAndLoaderReset) {
    const std::string id = make_instance("Plain");
    const std::string before = instance_text(id);
    // `locked` is left out on purpose: the command must refuse instead of assuming a value, and
    // the file must keep its exact text.
    Json reply = call("set_modpack_locked", {{"instanceId", id}});
    EXPECT_TRUE(reply.value("err", "").starts_with(
        "invalid args `locked` for command `set_modpack_locked`: "))
        << reply.dump();
    EXPECT_EQ(instance_text(id), before);
    // Setting true and then false shows that the flag can be cleared again, not only set.
    for (bool locked : {true, false}) {
        EXPECT_EQ(call("set_modpack_locked", {{"instanceId", id}, {"locked", locked}}),
                  (Json{{"ok", nullptr}}));
        EXPECT_EQ(read_instance_json(id)["modpack_locked"], locked);
    }
    EXPECT_EQ(call("set_modpack_locked", {{"instanceId", "nope"}, {"locked", true}}),
              (Json{{"err", "instance 'nope' was not found"}}));

    // Two versions with similar names lie in the shared directory, outside the instance. Only the
    // exact version 20.4.200 may be removed, and 20.4.1 must stay.
    const fs::path neoforge = data_dir() / "shared" / "versions" / "neoforge-20.4.200";
    const fs::path other = data_dir() / "shared" / "versions" / "neoforge-20.4.1";
    test_kit::write_file(neoforge / "neoforge-20.4.200.json", "{}");
    test_kit::write_file(other / "neoforge-20.4.1.json", "{}");
    // The instance was created with the vanilla loader, so packwiz.json is the one place in it
    // that names 20.4.200. The reset has to take the version from there.
    test_kit::write_file(instance_dir(id) / "packwiz.json", R"({"neoforge_version":"20.4.200"})");
    EXPECT_EQ(call("reinstall_loader", {{"instanceId", id}}), (Json{{"ok", nullptr}}));
    EXPECT_FALSE(fs::exists(neoforge));
    EXPECT_TRUE(fs::exists(other));
}

}  // namespace
}  // namespace e2e
