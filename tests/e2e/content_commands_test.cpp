// The install commands through `vexora-harness dispatch`: install_content and
// install_content_version against the scripted Modrinth on 127.0.0.1, with their progress
// events, operation keys, cancelling, refusals and the files and records they leave.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "modpack_kit.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_kit::Answer;
using Json = Dispatch::Json;
using namespace std::chrono_literals;

// Bytes that do not deflate, so a jar spans several 64 KiB pieces.
std::string noise(std::size_t size, std::uint32_t seed) {
    // A fixed recurrence, so the same size and seed give the same bytes on each run. The
    // multiplication wraps at 2^32, which is well defined for unsigned values.
    std::string out(size, '\0');
    for (auto& c : out) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat quickly: the lowest
        // one just alternates. Starting from seed 0, the first state is 1013904223 and its top
        // byte is 60, the character '<'.
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// What serve() scripted for one project, kept so that a test can compare names, records and the
// bytes on disk with what was sent.
struct Served {
    std::string project;
    std::string version_id;
    std::string filename;
    std::string jar;
};

// The tests run real install commands against projects scripted by serve(), then check three
// traces of each install: the answer, the files under the game directory and the records in
// user_content.json. Progress events are read from the lines the harness printed. Commands may
// overlap, in which case wait_for_request() fixes their order.
class ContentCommands : public ModpackFixture {
protected:
    std::string mr(const std::string& path) const { return std::string(kModrinth) + path; }

    std::string fabric_instance(const std::string& name = "Fabric") {
        Json instance = dispatch().ok("create_custom_instance", {{"name", name},
                                                                 {"minecraftVersion", "1.20.1"},
                                                                 {"loader", "fabric"},
                                                                 {"loaderVersion", "stable"}});
        // Gives an empty id when the answer has none, which the first test checks before going on.
        return instance.value("id", "");
    }

    // The project's only version (its newest) with a jar at /files/..., and the project record.
    Served serve(const std::string& project, const std::string& title,
                 std::vector<std::string> needs = {}, std::size_t size = 1000,
                 Answer::Framing framing = Answer::Framing::Length,
                 std::chrono::milliseconds delay = 0ms) {
        // Project "abc" gets version "abc-v1" and file "abc-1.0.jar". The size is also the noise
        // seed, so two projects served at the same size hold identical jars: tell them apart by
        // filename, not by content.
        Served s{
            project, project + "-v1", project + "-1.0.jar",
            test_kit::zip(std::map<std::string, std::string>{{"noise.bin", noise(size, size)}})};
        // Only the jar gets the framing and the delay. The version and project records answer at
        // once, so a slow project is slow in its download and not in its lookup.
        Answer file = Answer::json(s.jar);
        file.framing = framing;
        file.delay = delay;
        const std::string file_path = "/files/" + s.filename;
        web().answer(file_path, file);
        Json deps = Json::array();
        // The dependency names a project but no version, so the installer has to look up a version
        // itself. A test that passes `needs` must serve those projects too if they are to be
        // installed.
        for (const auto& r : needs)
            deps.push_back(
                {{"project_id", r}, {"version_id", nullptr}, {"dependency_type", "required"}});
        // The hash is computed from the very bytes that are served, so the file and its record
        // agree.
        Json version = {{"id", s.version_id},
                        {"version_number", "1.0"},
                        {"game_versions", {"1.20.1"}},
                        {"loaders", {"fabric"}},
                        {"files",
                         {{{"url", base() + file_path},
                           {"filename", s.filename},
                           {"primary", true},
                           {"hashes", {{"sha1", test_kit::sha1_hex(s.jar)}}}}}},
                        {"dependencies", deps}};
        // The same version is reachable in two ways: through the project's list, from which
        // install_content picks, and by its id, which install_content_version uses.
        web().answer(mr("/v2/project/" + project + "/version"),
                     Answer::json(Json::array({version}).dump()));
        web().answer(mr("/v2/version/" + s.version_id), Answer::json(version.dump()));
        // The title and description here end up in the installed item and its record. The title is
        // also how a dependency is named in the answer.
        web().answer(mr("/v2/project/" + project), Answer::json(Json{
                                                       {"id", project},
                                                       {"slug", project},
                                                       {"title", title},
                                                       {"description", "About " + title},
                                                       {"body", ""},
                                                       {"icon_url", nullptr},
                                                       {"downloads",
                                                        5}}.dump()));
        return s;
    }

    // Arguments that read for install_content. For install_content_version a test has to add
    // "versionId"; "filters" stays in even when empty, because leaving it out is an error.
    static Json install_args(const std::string& instance, const std::string& project,
                             const std::string& type = "mod") {
        return {{"instanceId", instance},
                {"projectId", project},
                {"projectType", type},
                {"source", "modrinth"},
                {"filters", Json::object()}};
    }

    // The content://progress payloads among the lines from `from` on, as written.
    std::vector<SeenEvent> progress_since(std::size_t from) {
        std::vector<SeenEvent> out;
        for (std::size_t i = from; i < dispatch().mark(); ++i) {
            const Json line = dispatch().parsed(i);
            // The check for an object comes first because value() throws on any other JSON type.
            // Command answers and other events are skipped here.
            if (!line.is_object() || line.value("event", "") != "content://progress") continue;
            const std::string raw = dispatch().raw(i);
            const std::string prefix = R"({"event":"content://progress","payload":)";
            // Cuts the payload out of the line as it was written: the prefix goes, and the final 1
            // drops the outer closing brace. A line ending in "payload":{"total":0}} yields
            // {"total":0}. This relies on "event" being written first and without spaces.
            out.push_back({"content://progress", line["payload"],
                           raw.substr(prefix.size(), raw.size() - prefix.size() - 1)});
        }
        return out;
    }

    // Parses without exceptions: text that is not JSON gives a discarded value, which
    // record_paths() then reports as no records.
    Json user_content(const std::string& id) const {
        return Json::parse(test_kit::contents(instance_dir(id) / "user_content.json"), nullptr,
                           false);
    }
    // Keeps the order of the index, so tests can tell which record was written first.
    std::vector<std::string> record_paths(const std::string& id) const {
        std::vector<std::string> out;
        const Json index = user_content(id);
        if (index.is_object())
            for (const auto& item : index["items"]) out.push_back(item["path"]);
        return out;
    }

    // Waits until the fake has been asked for `path`: the command that asks is under way.
    void wait_for_request(const std::string& path) {
        // Polls for up to 3000 times 10 ms, about 30 seconds, and leaves as soon as the request is
        // seen.
        for (int i = 0; i < 3000 && web().count(path) == 0; ++i) std::this_thread::sleep_for(10ms);
        // A failed assertion leaves this helper but not the test that called it, so the caller
        // still reaches the join() of its install thread.
        ASSERT_GT(web().count(path), 0) << path << "\n" << dispatch().transcript();
    }
};

// The two jars are large enough for several progress events each, and differ in framing so that
// one download knows its length and the other does not.
TEST_F(ContentCommands, InstallsTheNewestVersionWithItsDependencyAndReportsEachPiece) {
    const std::string id = fabric_instance();
    ASSERT_FALSE(id.empty());
    const Served main = serve("abc", "Alpha Mod", {"dep"}, 200000, Answer::Framing::Length);
    const Served dep = serve("dep", "Dep One", {}, 150000, Answer::Framing::Chunked);

    // Taken right before the install, so lines from creating the instance are not searched.
    const std::size_t from = dispatch().mark();
    const Json result = dispatch().ok("install_content", install_args(id, "abc"));
    // "name" and "title" both come from the project's title, while "path" is relative to the game
    // directory and uses forward slashes.
    const Json item = {{"name", "Alpha Mod"},
                       {"filename", main.filename},
                       {"path", "mods/" + main.filename},
                       {"side", "client"},
                       {"category", "mods"},
                       {"enabled", true},
                       {"managed", false},
                       {"source", "modrinth"},
                       {"project_id", "abc"},
                       {"version_id", main.version_id},
                       {"version", "1.0"},
                       {"title", "Alpha Mod"},
                       {"description", "About Alpha Mod"},
                       {"icon_url", nullptr}};
    // Dependencies are reported by title, and the project itself is not among them.
    EXPECT_EQ(result, (Json{{"item", item}, {"dependencies", {"Dep One"}}}));
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods" / main.filename), main.jar);
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods" / dep.filename), dep.jar);
    // The project is recorded before its dependency, which is what lets a cancelled dependency
    // leave the project in place.
    EXPECT_EQ(record_paths(id),
              (std::vector<std::string>{"mods/" + main.filename, "mods/" + dep.filename}));

    // Every piece of the first file announces its length; the second server announces none.
    const auto events = progress_since(from);
    ASSERT_GE(events.size(), 4u) << dispatch().transcript();
    // Built from the instance and the project that was asked for. The dependency's pieces do not
    // get a key of their own.
    const std::string key = "content-" + id + "-abc";
    std::uint64_t last = 0;
    std::size_t first_run = 0;
    for (const auto& e : events) {
        // Compares the payload as written, so the key order counts. The check stands before the
        // break below and therefore also covers the dependency's first event, which must carry the
        // main project's key.
        EXPECT_EQ(e.raw, fmt::format(R"({{"current":{},"operation_id":"{}","total":{}}})",
                                     e.payload["current"].get<std::uint64_t>(), key,
                                     e.payload["total"].get<std::uint64_t>()));
        const std::uint64_t current = e.payload["current"];
        // The count grows within one file, so a drop marks the next file. The first piece of the
        // dependency is far below the roughly 200000 bytes the main jar ended on.
        if (current < last) break;  // the dependency's download starts again
        EXPECT_EQ(e.payload["total"], main.jar.size());
        last = current;
        ++first_run;
    }
    EXPECT_EQ(last, main.jar.size());
    // After the loop first_run is the index of the dependency's first event. If it equals the
    // size, the dependency reported nothing and the loop below would check nothing.
    ASSERT_LT(first_run, events.size());
    last = 0;
    for (std::size_t i = first_run; i < events.size(); ++i) {
        // Without an announced length the total is 0, meaning unknown, while the current count
        // still rises to the full size of the jar.
        EXPECT_EQ(events[i].payload["total"], 0u);
        EXPECT_GE(events[i].payload["current"].get<std::uint64_t>(), last);
        last = events[i].payload["current"];
    }
    EXPECT_EQ(last, dep.jar.size());

    // The listing shows both as the user's content from Modrinth.
    const Json rows = dispatch().ok("list_mods", {{"instanceId", id}});
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    for (const auto& row : rows) {
        EXPECT_EQ(row["source"], "modrinth");
        EXPECT_EQ(row["managed"], false);
    }
}

// Runs the cases one after another on the same instance and project, so each install after the
// first meets a file and a record that are already there.
TEST_F(ContentCommands, ProgressCarriesTheOperationKey) {
    const std::string id = fabric_instance();
    const Served served = serve("p1", "P One");
    struct Case {
        std::string what;
        std::string cmd;
        // An empty optional leaves the key out, while Json(nullptr) sends an explicit null. Both
        // must fall back to the default key.
        std::optional<Json> operation_id;  // none: the key is left out
        std::string key;
    };
    const std::vector<Case> cases = {
        {"left out", "install_content", std::nullopt, "content-" + id + "-p1"},
        {"null", "install_content", Json(nullptr), "content-" + id + "-p1"},
        {"given", "install_content", Json("op-7"), "op-7"},
        {"empty", "install_content_version", Json(""), ""},
        {"version, left out", "install_content_version", std::nullopt, "content-" + id + "-p1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json args = install_args(id, "p1");
        if (c.cmd == "install_content_version") args["versionId"] = served.version_id;
        if (c.operation_id) args["operationId"] = *c.operation_id;
        const std::size_t from = dispatch().mark();
        dispatch().ok(c.cmd, args);
        const auto events = progress_since(from);
        ASSERT_FALSE(events.empty());
        for (const auto& e : events) EXPECT_EQ(e.payload["operation_id"], c.key);
    }
    // Five installs of the same project leave one record: installing again replaces the entry
    // instead of adding another.
    EXPECT_EQ(record_paths(id), std::vector<std::string>{"mods/" + served.filename});
}

// The dependency's jar is held back for two seconds, which leaves time to cancel after the project
// itself is complete. The command then answers with an error although the project stays installed
// and recorded.
TEST_F(ContentCommands, CancelByTheDefaultKeyDuringADependencyKeepsTheProject) {
    const std::string id = fabric_instance();
    const Served main = serve("abc", "Alpha Mod", {"slowdep"});
    const Served dep = serve("slowdep", "Slow Dep", {}, 1000, Answer::Framing::Length, 2000ms);
    Json answer;
    std::thread install(
        [&] { answer = dispatch().call("install_content", install_args(id, "abc")); });
    // Once the dependency's file is requested, the project's own download is over. Cancelling
    // earlier could hit that one instead.
    wait_for_request("/files/" + dep.filename);
    // The argument is called "instanceId" but carries the operation key, here the default one,
    // since the install was started without an operationId.
    dispatch().ok("cancel_op", {{"instanceId", "content-" + id + "-abc"}});
    install.join();
    // The answer's own id is copied into the expectation, so what is tested is the error text and
    // that no other key is present.
    EXPECT_EQ(answer, (Json{{"id", answer["id"]}, {"err", "the operation was cancelled"}}));
    EXPECT_EQ(record_paths(id), std::vector<std::string>{"mods/" + main.filename});
    EXPECT_TRUE(fs::exists(game_dir(id) / "mods" / main.filename));
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods" / dep.filename));
    // Looks at the whole folder, because a partly downloaded file could lie there under another
    // name than the final one.
    for (const auto& entry : fs::directory_iterator(game_dir(id) / "mods"))
        EXPECT_EQ(entry.path().filename(), main.filename) << "left behind";
}

// The project exists with an empty version list, so the wording depends just on the kind of
// content and the instance's loader.
TEST_F(ContentCommands, NothingSuitableIsWordedByKindAndLoader) {
    const std::string fabric = fabric_instance();
    const std::string vanilla = make_instance("Vanilla");
    web().answer(mr("/v2/project/none/version"), Answer::json("[]"));
    const std::string start = "modpack error: No ";
    const std::string middle = " version matches the selected Minecraft version";
    struct Case {
        std::string instance;
        std::string type;
        std::string text;
    };
    // A loader is named only where it took part in the choice. A mod on fabric ends in " / fabric"
    // and a data pack in " / datapack", whatever the instance's loader. Resource packs, shaders
    // and a mod on an instance without a loader get no ending.
    for (const Case& c : {Case{fabric, "mod", start + "mod" + middle + " / fabric"},
                          Case{fabric, "datapack", start + "datapack" + middle + " / datapack"},
                          Case{fabric, "resourcepack", start + "resourcepack" + middle},
                          Case{fabric, "shader", start + "shader" + middle},
                          Case{vanilla, "mod", start + "mod" + middle}}) {
        SCOPED_TRACE(c.type + " on " + c.instance);
        const Json reply =
            dispatch().call("install_content", install_args(c.instance, "none", c.type));
        EXPECT_EQ(reply.value("err", ""), c.text);
    }
}

TEST_F(ContentCommands, InvocationsThatDoNotReadFailBeforeAnyRequest) {
    const std::string id = fabric_instance();
    serve("abc", "Alpha Mod");
    // The log is cleared after the setup, so the check at the end counts requests of the refused
    // commands alone.
    web().clear_log();
    auto with = [&](const char* key, Json value) {
        Json args = install_args(id, "abc");
        args[key] = std::move(value);
        return args;
    };
    auto without = [&](const char* key) {
        Json args = install_args(id, "abc");
        args.erase(key);
        return args;
    };
    Json version_args = with("instanceId", "");
    version_args["versionId"] = "abc-v1";
    struct Case {
        std::string cmd;
        Json args;
        std::string error_start;
    };
    // Two kinds of refusal: arguments that do not read, and an instance id that reads but names no
    // instance. "../x" is a proper string, so it passes the first and is stopped by the second.
    const std::vector<Case> cases = {
        {"install_content", without("projectId"),
         "invalid args `projectId` for command `install_content`"},
        {"install_content", without("filters"),
         "invalid args `filters` for command `install_content`"},
        {"install_content", with("filters", "none"),
         "invalid args `filters` for command `install_content`"},
        {"install_content", with("operationId", 5),
         "invalid args `operationId` for command `install_content`"},
        {"install_content_version", install_args(id, "abc"),
         "invalid args `versionId` for command `install_content_version`"},
        {"install_content", with("instanceId", "../x"), "instance '../x' was not found"},
        {"install_content_version", version_args, "instance '' was not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        const Json reply = dispatch().call(c.cmd, c.args);
        // rfind with position 0 tests for a prefix: it can match at the start only, and gives 0 if
        // it does.
        EXPECT_EQ(reply.value("err", "").rfind(c.error_start, 0), 0u) << reply.dump();
    }
    EXPECT_TRUE(web().requests().empty());
}

// Uses one project that is both in the modpack's manifest and served as a newer download, and goes
// through the states in turn: locked, locked with another spelling of the source, then unlocked.
// The steps share files, so their order matters.
TEST_F(ContentCommands, AChosenVersionOfAModpackProjectFollowsTheLock) {
    const std::string id = fabric_instance();
    const Served served = serve("abc", "Alpha Mod");
    test_kit::write_file(game_dir(id) / "mods/x.jar", "pack copy");
    const std::string manifest =
        R"({"mods":[{"name":"X","filename":"x.jar","path":"mods/x.jar","side":"both",)"
        R"("category":"mods","modrinth_id":"abc","source":"modrinth"}]})";
    // The "modrinth_id" of "abc" ties the pack's x.jar to the project served above. That link, not
    // the filename, is what makes the install a change of a modpack mod.
    test_kit::write_file(instance_dir(id) / "packwiz.json", manifest);
    Json args = install_args(id, "abc");
    args["versionId"] = served.version_id;

    // Reads the record, changes one field and sends the whole of it back, so the other fields keep
    // their values.
    auto set_locked = [&](bool locked) {
        Json instance = read_instance_json(id);
        instance["modpack_locked"] = locked;
        dispatch().ok("update_instance", {{"instance", instance}});
    };
    set_locked(true);
    web().clear_log();
    EXPECT_EQ(dispatch().call("install_content_version", args).value("err", ""),
              "modpack error: Unlock the modpack to change a modpack mod's version");
    // The refusal comes before any download, and the pack's jar stays where it was.
    EXPECT_TRUE(web().requests().empty());
    EXPECT_TRUE(fs::exists(game_dir(id) / "mods/x.jar"));

    // Capital M still asks Modrinth but matches no managed mod.
    Json capital = args;
    capital["source"] = "Modrinth";
    // The item keeps the spelling it was given, and the install goes through although the modpack
    // is still locked.
    EXPECT_EQ(dispatch().ok("install_content_version", capital)["item"]["source"], "Modrinth");
    EXPECT_TRUE(fs::exists(game_dir(id) / "mods/x.jar"));

    set_locked(false);
    const Json result = dispatch().ok("install_content_version", args);
    EXPECT_EQ(result["item"]["path"], "mods/" + served.filename);
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods/x.jar"));
    // The pack's copy is switched off by renaming, not deleted, and the manifest keeps its exact
    // text: the replacement is known only from the user's records.
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods/x.jar.disabled"), "pack copy");
    EXPECT_EQ(test_kit::contents(instance_dir(id) / "packwiz.json"), manifest);

    // A Modrinth version without a file.
    web().answer(
        mr("/v2/version/empty"),
        Answer::json(R"({"id":"empty","version_number":"0","files":[],"dependencies":[]})"));
    args["versionId"] = "empty";
    // The version record itself is found, but with no file to download it is reported as a missing
    // version.
    EXPECT_EQ(dispatch().call("install_content_version", args).value("err", ""),
              "modpack error: Version not found");
}

// The slow install starts first and finishes last. If it wrote back an index it had read before
// its download, the fast one's record would be lost.
TEST_F(ContentCommands, TwoInstallsIntoOneInstanceKeepBothRecords) {
    const std::string id = fabric_instance();
    const Served slow = serve("slow", "Slow", {}, 1000, Answer::Framing::Length, 800ms);
    const Served fast = serve("fast", "Fast");
    Json slow_answer;
    std::thread first(
        [&] { slow_answer = dispatch().call("install_content", install_args(id, "slow")); });
    // Makes sure the slow install is inside its download before the fast one starts, so that the
    // two really overlap.
    wait_for_request("/files/" + slow.filename);
    const Json fast_answer = dispatch().call("install_content", install_args(id, "fast"));
    // slow_answer is written by the other thread and may be read only after this join.
    first.join();
    EXPECT_TRUE(fast_answer.contains("ok")) << fast_answer.dump();
    EXPECT_TRUE(slow_answer.contains("ok")) << slow_answer.dump();
    // The fast project comes first although it started second: a record is added when its download
    // is done, not when the command begins.
    EXPECT_EQ(record_paths(id),
              (std::vector<std::string>{"mods/" + fast.filename, "mods/" + slow.filename}));
}

}  // namespace
}  // namespace e2e
