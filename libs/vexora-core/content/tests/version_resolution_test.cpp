// Version resolution against a fake Modrinth and CurseForge on 127.0.0.1: the exact requests
// each case sends, the local filtering of the filter case, and what the content clients assume
// for the game version.
#include "vexora-core/content/version_resolution.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/content/content_clients.hpp"

namespace vexora {
namespace {

using test_kit::Answer;
using test_kit::Pairs;

// The prefixes /modrinth and /cf come from the endpoints file that Rig writes; the clients add the
// rest. The project ids proj and 77 must match the ones the test loops choose.
constexpr const char* kModrinthList = "/modrinth/v2/project/proj/version";
constexpr const char* kCurseforgeList = "/cf/mods/77/files";

// Builds a JSON array of strings. A size above 1 means an item already follows the bracket, so
// {"a", "b"} gives ["a","b"] and no items give []. Nothing is escaped, so items must not hold
// quotes or backslashes.
std::string quoted_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const auto& item : items) out += (out.size() > 1 ? ",\"" : "\"") + item + "\"";
    return out + "]";
}

std::string mr_version(const std::string& id, const std::vector<std::string>& game_versions,
                       const std::vector<std::string>& loaders) {
    // Doubled braces are literal braces to fmt. The id also forms the version number and the file
    // name, so "A" gives v-A and A.jar. The one primary file matters: a version with an empty
    // files list resolves to none, as the nofile answer further down shows.
    return fmt::format(
        R"({{"id":"{0}","version_number":"v-{0}","game_versions":{1},"loaders":{2},)"
        R"("files":[{{"url":"http://127.0.0.1:1/{0}.jar","filename":"{0}.jar","primary":true,"hashes":{{}}}}],)"
        R"("dependencies":[]}})",
        id, quoted_list(game_versions), quoted_list(loaders));
}

// CurseForge lists loaders among a file's game versions.
std::string cf_file(int id, const std::vector<std::string>& game_versions) {
    // cf_file(5, {"1.20.1", "Forge"}) gives a file f5.jar of project 77 whose gameVersions are
    // ["1.20.1","Forge"].
    return fmt::format(
        R"({{"id":{0},"modId":77,"displayName":"File {0}","fileName":"f{0}.jar",)"
        R"("downloadUrl":"http://127.0.0.1:1/f{0}.jar","gameVersions":{1},"hashes":[],"dependencies":[]}})",
        id, quoted_list(game_versions));
}

// Joins items that are JSON already, so unlike quoted_list it adds no quotes.
std::string array_of(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const auto& item : items) out += (out.size() > 1 ? "," : "") + item;
    return out + "]";
}
// CurseForge answers wrap their content in a data key, while the Modrinth list is a bare array.
// With no files this gives {"data":[]}.
std::string cf_data(const std::vector<std::string>& files) {
    return R"({"data":)" + array_of(files) + "}";
}

// One private data folder, server and core context for each case. Contexts made here point into
// the rig, so the rig must outlive them.
struct Rig {
    test_kit::TempDir dir;
    test_kit::ScriptedServer server;
    CoreContext core;

    Rig() {
        // A fatal ASSERT returns from its function and cannot be used in a constructor, so a
        // failed start is only recorded here.
        EXPECT_TRUE(server.start());
        core.data_dir = dir.path();
        // The pacer reads the real clock but its wait function does nothing, so cases that send
        // several CurseForge requests do not slow the run.
        core.curseforge_pacer = std::make_shared<modplatform::CurseforgePacer>(
            &std::chrono::steady_clock::now, [](std::chrono::milliseconds) {});
        const std::string base = server.base();
        // Sends all four base addresses to the one server under different prefixes, so the path of
        // a recorded request tells which service was meant. load_endpoints must be given this same
        // folder to pick the file up.
        test_kit::write_file(
            dir.path() / "endpoints.json",
            fmt::format(R"({{"modrinth_api":"{0}/modrinth","curseforge_api":"{0}/cf",)"
                        R"("curseforge_proxy":"{0}/cfproxy","curseforge_cdn":"{0}/cdn"}})",
                        base));
    }

    InstanceContext context(std::optional<std::string> loader,
                            std::optional<std::string> game_version,
                            std::optional<std::string> key = "k") const {
        InstanceContext c;
        c.instance_id = "inst";
        // Only the address is stored, so a later change to the rig's core shows through the
        // context.
        c.core = &core;
        c.loader = std::move(loader);
        c.minecraft_version = std::move(game_version);
        c.curseforge_api_key = std::move(key);
        return c;
    }
};

// The parts of a recorded request that the tests compare. The defaulted equality lets whole
// vectors of them be checked at once.
struct Request {
    std::string path;
    Pairs query;
    friend bool operator==(const Request&, const Request&) = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Request. A
// mismatch then prints as /cf/mods/77/files?pageSize=50& and not as raw bytes.
void PrintTo(const Request& r, std::ostream* os) {
    *os << r.path << "?";
    for (const auto& [k, v] : r.query) *os << k << "=" << v << "&";
}

// Keeps the order of the server's record, so comparing the result checks the order and number of
// requests as well as their content.
std::vector<Request> requests_of(const test_kit::ScriptedServer& server) {
    std::vector<Request> out;
    for (const auto& seen : server.requests()) out.push_back({seen.path, seen.query});
    return out;
}

// With both lists empty and both flags false this equals passing no filters, so a case that wants
// filtering must set at least one argument.
modplatform::SearchFilters filters_of(std::vector<std::string> game_versions,
                                      std::vector<std::string> loaders, bool any_version = false,
                                      bool any_loader = false) {
    modplatform::SearchFilters f;
    f.game_versions = std::move(game_versions);
    f.loaders = std::move(loaders);
    f.allow_any_version = any_version;
    f.allow_any_loader = any_loader;
    return f;
}

// Names which of the three resolution functions run() calls.
enum class Op { Latest, Compatible, Best };

// Version ids of what the operation answers: the list, or the one version (empty for none).
CoreResult<std::vector<std::string>> run(Op op, const InstanceContext& context,
                                         const std::string& source, const std::string& project,
                                         const std::string& type,
                                         const modplatform::SearchFilters& filters) {
    // Brings the single-version answers into the same list form as the compatible list. A failed
    // call stays an error, while a call that worked but found nothing becomes an empty list, so
    // the two outcomes stay distinct.
    auto ids_of_one = [](CoreResult<std::optional<modplatform::ResolvedVersion>> r)
        -> CoreResult<std::vector<std::string>> {
        if (!r) return std::unexpected(r.error());
        if (!*r) return std::vector<std::string>{};
        return std::vector<std::string>{(*r)->version_id};
    };
    switch (op) {
        case Op::Latest:
            // This function takes no filters, so whatever a Latest case puts in its filters has no
            // effect.
            return ids_of_one(
                latest_content_version(context, platform::load_endpoints(context.core->data_dir),
                                       modplatform::provider_of_source(source), project, type));
        case Op::Best:
            return ids_of_one(best_content_version(
                context, platform::load_endpoints(context.core->data_dir),
                modplatform::provider_of_source(source), project, type, filters));
        // Leaves the switch because this operation returns rows and not one optional version, so
        // ids_of_one does not fit it.
        case Op::Compatible:
            break;
    }
    // The provider comes after the project and type here, unlike in the two calls above.
    auto list = compatible_content_versions(
        context, platform::load_endpoints(context.core->data_dir), project, type,
        modplatform::provider_of_source(source), filters);
    if (!list) return std::unexpected(list.error());
    std::vector<std::string> ids;
    for (const auto& row : *list) ids.push_back(row.version_id);
    return ids;
}

// The answers for one path, used up in order: the first request to the path gets the first answer,
// the second request the next one.
struct Script {
    std::string path;
    std::vector<Answer> answers;
};

// Each case checks two things: the ids that come back and the exact requests sent to get them.
TEST(VersionResolution, RequestsAndChoicesOverBothPlatforms) {
    // Each version differs in one point the local filter must judge. Game version 1.20.1 keeps A,
    // C, E and F; 1.20 keeps only D and E, since versions match whole and not by prefix. C names
    // no loader, E spells Fabric with a capital, and F is the only one with the datapack loader.
    const Answer mr_mixed = Answer::json(array_of({
        mr_version("A", {"1.20.1"}, {"forge"}),
        mr_version("B", {"1.19.2"}, {"fabric"}),
        mr_version("C", {"1.20.1"}, {}),
        mr_version("D", {"1.20"}, {"fabric"}),
        mr_version("E", {"1.20.1", "1.20"}, {"Fabric", "quilt"}),
        mr_version("F", {"1.20.1"}, {"datapack"}),
    }));
    // The forge version comes first on purpose. Where no filters are given, X is still accepted
    // for a fabric instance, which shows that the loader is left to the query and not tested again
    // on the answer.
    const Answer mr_two = Answer::json(array_of(
        {mr_version("X", {"1.20.1"}, {"forge"}), mr_version("Y", {"1.20.1"}, {"fabric"})}));
    const Answer empty_list = Answer::json("[]");
    // Modrinth takes its lists as JSON text inside one query value, hence the brackets and quotes.
    const Pairs mr_instance = {{"game_versions", R"(["1.20.1"])"}};
    // The CurseForge query when no loader applies, as for a vanilla instance or a datapack.
    const Pairs cf_plain = {{"pageSize", "50"}, {"gameVersion", "1.20.1"}};
    const auto filters_none = modplatform::SearchFilters{};

    struct Case {
        const char* what;
        Op op;
        // Kept as text so that provider_of_source is tested too: "Modrinth" and the empty string
        // both lead to Modrinth.
        std::string source;
        std::string type;
        // None stands for a vanilla instance. For a datapack on Modrinth the instance's loader is
        // not used: the query asks for datapack even when this says fabric.
        std::optional<std::string> loader;
        // An empty string is a case of its own: Modrinth is sent [""], while CurseForge gets no
        // gameVersion at all.
        std::optional<std::string> game_version;
        modplatform::SearchFilters filters;
        // Needs one answer for each expected request, listed in the order the requests are sent.
        std::vector<Script> scripts;
        // Order counts. For two game versions and two loaders, both loaders of the first version
        // come before the second version.
        std::vector<Request> want_requests;
        // Order counts here as well, and an empty list means that the call worked but found
        // nothing.
        std::vector<std::string> want_ids;
    };
    // Without filters the instance's own game version and loader go into the query. With filters
    // Modrinth is asked for the plain list, which is then tested locally, while CurseForge gets
    // one request per pair: versions 1.20.1 and 1.20.4 with fabric and quilt make four. File 10
    // comes back in two of those answers but is listed once, giving 10, 11, 12. Best under filters
    // sends one more request, for the version it picked.
    const std::vector<Case> cases = {
        {"vanilla mod on Modrinth: no loaders key, any loader may win",
         Op::Latest,
         "modrinth",
         "mod",
         std::nullopt,
         "1.20.1",
         filters_none,
         {{kModrinthList, {mr_two}}},
         {{kModrinthList, mr_instance}},
         {"X"}},
        {"vanilla mod on CurseForge: no modLoaderType",
         Op::Latest,
         "curseforge",
         "mod",
         std::nullopt,
         "1.20.1",
         filters_none,
         {{kCurseforgeList, {Answer::json(cf_data({cf_file(5, {"1.20.1", "Forge"})}))}}},
         {{kCurseforgeList, cf_plain}},
         {"5"}},
        {"fabric mod on Modrinth asks with its loader",
         Op::Compatible,
         "modrinth",
         "mod",
         "fabric",
         "1.20.1",
         filters_none,
         {{kModrinthList, {mr_two}}},
         {{kModrinthList, {{"game_versions", R"(["1.20.1"])"}, {"loaders", R"(["fabric"])"}}}},
         {"X", "Y"}},
        {"fabric mod on CurseForge sends modLoaderType 4",
         Op::Latest,
         "curseforge",
         "mod",
         "fabric",
         "1.20.1",
         filters_none,
         {{kCurseforgeList,
           {Answer::json(cf_data({cf_file(9, {"1.20.1"}), cf_file(10, {"1.20.1"})}))}}},
         {{kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.1"}, {"modLoaderType", "4"}}}},
         {"9"}},  // ids compared as text: "9" > "10"
        {"resource pack with loaders in the filters: game version alone is tested",
         Op::Compatible,
         "modrinth",
         "resourcepack",
         "fabric",
         "1.20.1",
         filters_of({}, {"fabric"}),
         {{kModrinthList, {mr_mixed}}},
         {{kModrinthList, {}}},
         {"A", "C", "E", "F"}},
        {"vanilla mod with fabric in the filters is not loader-bound",
         Op::Compatible,
         "modrinth",
         "mod",
         std::nullopt,
         "1.20.1",
         filters_of({}, {"fabric"}),
         {{kModrinthList, {mr_mixed}}},
         {{kModrinthList, {}}},
         {"A", "C", "E", "F"}},
        {"datapack on Modrinth asks for the datapack loader",
         Op::Latest,
         "modrinth",
         "datapack",
         "fabric",
         "1.20.1",
         filters_none,
         {{kModrinthList, {mr_two}}},
         {{kModrinthList, {{"game_versions", R"(["1.20.1"])"}, {"loaders", R"(["datapack"])"}}}},
         {"X"}},
        {"datapack on CurseForge sends no loader type",
         Op::Latest,
         "curseforge",
         "datapack",
         "fabric",
         "1.20.1",
         filters_none,
         {{kCurseforgeList, {Answer::json(cf_data({cf_file(3, {"1.20.1"})}))}}},
         {{kCurseforgeList, cf_plain}},
         {"3"}},
        {"datapack under filters on Modrinth keeps the datapack loader test",
         Op::Compatible,
         "modrinth",
         "datapack",
         "fabric",
         "1.20.1",
         filters_of({"1.20.1"}, {}),
         {{kModrinthList, {mr_mixed}}},
         {{kModrinthList, {}}},
         {"F"}},
        {"datapack under filters on CurseForge: one request per game version, no loader test",
         Op::Compatible,
         "curseforge",
         "datapack",
         "fabric",
         "1.20.1",
         filters_of({"1.20.1", "1.20.4"}, {}),
         {{kCurseforgeList,
           {Answer::json(cf_data({cf_file(30, {"1.20.1"})})),
            Answer::json(cf_data({cf_file(31, {"1.20.4"})}))}}},
         {{kCurseforgeList, {{"pageSize", "50"}, {"gameVersion", "1.20.1"}}},
          {kCurseforgeList, {{"pageSize", "50"}, {"gameVersion", "1.20.4"}}}},
         {"30", "31"}},
        {"allowAnyVersion on CurseForge: one request per loader, no gameVersion",
         Op::Compatible,
         "curseforge",
         "mod",
         "fabric",
         "1.20.1",
         filters_of({}, {"fabric", "quilt"}, true),
         {{kCurseforgeList,
           {Answer::json(cf_data({cf_file(40, {"1.16.5", "Fabric"})})),
            Answer::json(
                cf_data({cf_file(41, {"1.18", "Quilt"}), cf_file(42, {"1.18", "Forge"})}))}}},
         {{kCurseforgeList, {{"pageSize", "50"}, {"modLoaderType", "4"}}},
          {kCurseforgeList, {{"pageSize", "50"}, {"modLoaderType", "5"}}}},
         {"40", "41"}},
        {"two game versions by two loaders on CurseForge: four requests, a repeat listed once",
         Op::Compatible,
         "curseforge",
         "mod",
         "forge",
         "1.19.2",
         filters_of({"1.20.1", "1.20.4"}, {"fabric", "quilt"}),
         {{kCurseforgeList,
           {Answer::json(cf_data({cf_file(10, {"1.20.1", "Fabric"})})),
            Answer::json(
                cf_data({cf_file(11, {"1.20.1", "Quilt"}), cf_file(10, {"1.20.1", "Quilt"})})),
            Answer::json(cf_data({cf_file(12, {"1.20.4", "Fabric"})})),
            Answer::json(cf_data({}))}}},
         {{kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.1"}, {"modLoaderType", "4"}}},
          {kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.1"}, {"modLoaderType", "5"}}},
          {kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.4"}, {"modLoaderType", "4"}}},
          {kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.4"}, {"modLoaderType", "5"}}}},
         {"10", "11", "12"}},
        {"filter Fabric matches fabric; filter 1.20 does not match 1.20.1",
         Op::Compatible,
         "modrinth",
         "mod",
         "forge",
         "1.20.1",
         filters_of({"1.20"}, {"Fabric"}),
         {{kModrinthList, {mr_mixed}}},
         {{kModrinthList, {}}},
         {"D", "E"}},
        {"filters empty but any loader: the instance's game version, no loader test",
         Op::Compatible,
         "modrinth",
         "mod",
         "fabric",
         "1.20.1",
         filters_of({}, {}, false, true),
         {{kModrinthList, {mr_mixed}}},
         {{kModrinthList, {}}},
         {"A", "C", "E", "F"}},
        {"capital-M Modrinth is Modrinth",
         Op::Latest,
         "Modrinth",
         "mod",
         std::nullopt,
         "1.20.1",
         filters_none,
         {{kModrinthList, {mr_two}}},
         {{kModrinthList, mr_instance}},
         {"X"}},
        {"an empty source is Modrinth; nothing listed is none",
         Op::Latest,
         "",
         "mod",
         std::nullopt,
         "1.20.1",
         filters_none,
         {{kModrinthList, {empty_list}}},
         {{kModrinthList, mr_instance}},
         {}},
        {"nothing passes the filters: best is none",
         Op::Best,
         "modrinth",
         "mod",
         "fabric",
         "1.20.1",
         filters_of({"1.12.2"}, {}),
         {{kModrinthList, {mr_mixed}}},
         {{kModrinthList, {}}},
         {}},
        {"nothing on CurseForge: an empty list",
         Op::Compatible,
         "curseforge",
         "mod",
         "fabric",
         "1.20.1",
         filters_none,
         {{kCurseforgeList, {Answer::json(cf_data({}))}}},
         {{kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.1"}, {"modLoaderType", "4"}}}},
         {}},
        {"empty game version: Modrinth gets one empty value",
         Op::Latest,
         "modrinth",
         "resourcepack",
         "fabric",
         "",
         filters_none,
         {{kModrinthList, {mr_two}}},
         {{kModrinthList, {{"game_versions", R"([""])"}}}},
         {"X"}},
        {"empty game version: CurseForge gets no gameVersion",
         Op::Latest,
         "curseforge",
         "shader",
         "fabric",
         "",
         filters_none,
         {{kCurseforgeList, {Answer::json(cf_data({cf_file(8, {})}))}}},
         {{kCurseforgeList, {{"pageSize", "50"}}}},
         {"8"}},
        {"best under filters on Modrinth resolves its first row afresh",
         Op::Best,
         "modrinth",
         "mod",
         "fabric",
         "1.20.1",
         filters_of({"1.20"}, {}),
         {{kModrinthList, {mr_mixed}},
          {"/modrinth/v2/version/D", {Answer::json(mr_version("D", {"1.20"}, {"fabric"}))}}},
         {{kModrinthList, {}}, {"/modrinth/v2/version/D", {}}},
         {"D"}},
        {"best under filters on CurseForge resolves the file",
         Op::Best,
         "curseforge",
         "mod",
         "fabric",
         "1.20.1",
         filters_of({"1.20.1"}, {}),
         {{kCurseforgeList, {Answer::json(cf_data({cf_file(21, {"1.20.1", "Fabric"})}))}},
          {"/cf/mods/77/files/21",
           {Answer::json(R"({"data":)" + cf_file(21, {"1.20.1", "Fabric"}) + "}")}}},
         {{kCurseforgeList,
           {{"pageSize", "50"}, {"gameVersion", "1.20.1"}, {"modLoaderType", "4"}}},
          {"/cf/mods/77/files/21", {}}},
         {"21"}},
    };
    for (const auto& c : cases) {
        // A new rig for each case starts with an empty request record and an empty data folder.
        // The clients keep their caches under that folder, so a shared rig could answer from an
        // earlier case and send fewer requests.
        Rig rig;
        for (const auto& s : c.scripts) rig.server.script(s.path, s.answers);
        // Only the exact text curseforge selects project 77; the other spellings in the table all
        // mean Modrinth and use proj.
        const std::string project = c.source == "curseforge" ? "77" : "proj";
        auto ids =
            run(c.op, rig.context(c.loader, c.game_version), c.source, project, c.type, c.filters);
        // Fatal because the next line reads the value, which a failed result does not hold. It
        // also ends the loop, so later cases do not run.
        ASSERT_TRUE(ids) << c.what << ": " << ids.error().message();
        EXPECT_EQ(*ids, c.want_ids) << c.what;
        // Compares the full list, so a request too many fails the case just as a missing one does.
        EXPECT_EQ(requests_of(rig.server), c.want_requests) << c.what;
    }
}

// Errors of either platform must arrive as kind Modpack with the client's own text kept inside,
// and a failure must not cause further requests.
TEST(VersionResolution, FailuresCarryTheClientsTexts) {
    struct Case {
        const char* what;
        Op op;
        std::string source;
        modplatform::SearchFilters filters;
        std::vector<Script> scripts;
        // None leaves the instance without a CurseForge key.
        std::optional<std::string> key;
        // Empty means that the full text is not compared, only that the message contains 403.
        std::string want;
        // Zero proves that the key is checked before anything is sent, and 1 for the status 500
        // case proves that the request is not tried again.
        std::size_t want_request_count;
    };
    // The body case sends valid JSON of the wrong shape, an object where a list is due, so it
    // fails while decoding. In the 403 case the first request did deliver file 1, yet the caller
    // gets only the error and no partial list.
    const std::vector<Case> cases = {
        {"Modrinth list status",
         Op::Latest,
         "modrinth",
         {},
         {{kModrinthList, {Answer::status_only(500)}}},
         "k",
         "modpack error: network error: versions -> 500 Internal Server Error",
         1},
        {"Modrinth body that does not read",
         Op::Compatible,
         "modrinth",
         filters_of({"1.20.1"}, {}),
         {{kModrinthList, {Answer::json("{\"not\":\"a list\"}")}}},
         "k",
         "modpack error: network error: error decoding response body",
         1},
        {"the second of two CurseForge requests fails: all is dropped",
         Op::Compatible,
         "curseforge",
         filters_of({"1.20.1", "1.20.4"}, {}),
         {{kCurseforgeList,
           {Answer::json(cf_data({cf_file(1, {"1.20.1"})})), Answer::status_only(403)}}},
         "k",
         "",
         2},
        {"CurseForge without a key fails before any request",
         Op::Best,
         "curseforge",
         filters_of({"1.20.1"}, {}),
         {},
         std::nullopt,
         "modpack error: Add a CurseForge API key in Settings to browse CurseForge content",
         0},
        {"CurseForge latest without a key",
         Op::Latest,
         "curseforge",
         {},
         {},
         std::nullopt,
         "modpack error: Add a CurseForge API key in Settings to browse CurseForge content",
         0},
    };
    for (const auto& c : cases) {
        Rig rig;
        for (const auto& s : c.scripts) rig.server.script(s.path, s.answers);
        const std::string project = c.source == "curseforge" ? "77" : "proj";
        auto ids =
            run(c.op, rig.context("fabric", "1.20.1", c.key), c.source, project, "mod", c.filters);
        // Must be fatal: the checks below call error(), which is undefined on a result that holds
        // a value.
        ASSERT_FALSE(ids) << c.what;
        EXPECT_TRUE(ids.error().is(CoreError::Kind::Modpack)) << c.what;
        // The branches can go without braces because GoogleTest's macros are built to be single
        // statements that do not capture the else.
        if (!c.want.empty())
            EXPECT_EQ(ids.error().message(), c.want) << c.what;
        else
            EXPECT_NE(ids.error().message().find("403"), std::string::npos)
                << ids.error().message();
        EXPECT_EQ(rig.server.requests().size(), c.want_request_count) << c.what;
    }
}

TEST(VersionResolution, ResolveNamedVersionOnEachPlatform) {
    Rig rig;
    // A version without files is a good answer that offers nothing to download, so it must resolve
    // to none and not to an error.
    rig.server.answer("/modrinth/v2/version/nofile",
                      Answer::json(R"({"id":"nofile","version_number":"1","files":[]})"));
    rig.server.answer("/cf/mods/77/files/5",
                      Answer::json(R"({"data":)" + cf_file(5, {"1.20.1", "NeoForge"}) + "}"));
    const auto context = rig.context("neoforge", "1.20.1");

    // Modrinth finds a version by its id alone: the path answered above holds no project, so the
    // project argument can be any text.
    auto none = resolve_content_version(context, platform::load_endpoints(rig.dir.path()),
                                        modplatform::Provider::Modrinth, "ignored", "nofile");
    ASSERT_TRUE(none) << none.error().message();
    EXPECT_FALSE(none->has_value());

    // CurseForge needs both ids, since the file's path runs through its project:
    // /cf/mods/77/files/5.
    auto file = resolve_content_version(context, platform::load_endpoints(rig.dir.path()),
                                        modplatform::Provider::Curseforge, "77", "5");
    // Checks both the result and the optional inside it, because the lines below read through
    // both.
    ASSERT_TRUE(file && file->has_value());
    EXPECT_EQ((*file)->filename, "f5.jar");
    // The single gameVersions list ["1.20.1","NeoForge"] is split in two: the loader is taken out
    // and put in lower case, and only real game versions stay in the other list.
    EXPECT_EQ((*file)->loaders, std::vector<std::string>{"neoforge"});
    EXPECT_EQ((*file)->game_versions, std::vector<std::string>{"1.20.1"});
}

// The answer is a plain string with no error path, so whatever goes wrong with the pack state ends
// in the default.
TEST(ContentClients, GameVersionFallsBackToThePackStateThenTheDefault) {
    struct Case {
        const char* what;
        std::optional<std::string> context_version;
        // The raw text of the file, so that a case can also supply text that is not JSON.
        std::optional<std::string> packwiz_json;  // none: no file
        std::string instance_id = "inst";
        std::string want;
    };
    // The first row has both sources and 1.19.2 from the context wins over 1.20.1 from the file.
    // The second has only the file, so 1.20.1 is used. The rest find no usable version in either
    // place and get 1.21.1, including the id "..", which would lead out of the instances folder if
    // it were joined to the path.
    const Case cases[] = {
        {"the context's own", "1.19.2", R"({"minecraft_version":"1.20.1"})", "inst", "1.19.2"},
        {"the pack state's", std::nullopt, R"({"minecraft_version":"1.20.1"})", "inst", "1.20.1"},
        {"no context version and no packwiz.json", std::nullopt, std::nullopt, "inst", "1.21.1"},
        {"a damaged packwiz.json is dropped", std::nullopt, "{not json", "inst", "1.21.1"},
        {"a state without a game version", std::nullopt, "{}", "inst", "1.21.1"},
        {"an id that is not a plain name", std::nullopt, std::nullopt, "..", "1.21.1"},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Nothing is written for none, so those cases run without even an instance folder.
        if (c.packwiz_json)
            test_kit::write_file(rig.dir.path() / "instances" / c.instance_id / "packwiz.json",
                                 *c.packwiz_json);
        auto context = rig.context("fabric", c.context_version);
        // Rig sets the id to inst for its contexts, so the case's id has to be put in afterwards.
        context.instance_id = c.instance_id;
        EXPECT_EQ(content_game_version(context), c.want) << c.what;
    }
}

// Looks only at how the clients are set up; no request is sent, so no answers are scripted.
TEST(ContentClients, ClientsUseTheDataFolderAndTheGivenEndpoints) {
    Rig rig;
    // Neither a loader nor a game version is given, which shows that building a client does not
    // depend on them.
    const auto modrinth = content_modrinth_client(rig.context(std::nullopt, std::nullopt),
                                                  platform::load_endpoints(rig.dir.path()));
    // The cache lies under shared and not under an instance, so instances with the same data
    // folder use one cache per platform.
    EXPECT_EQ(modrinth.cache_dir, rig.dir.path() / "shared" / "modrinth-cache");
    EXPECT_EQ(modrinth.endpoints.modrinth_api, rig.server.base() + "/modrinth");

    auto curseforge =
        curseforge_client_requiring_key(rig.context(std::nullopt, std::nullopt, "my-key"),
                                        platform::load_endpoints(rig.dir.path()));
    // This builder returns a result because it can fail for want of a key, so it must be checked
    // before the members are read.
    ASSERT_TRUE(curseforge);
    EXPECT_EQ(curseforge->api_key, "my-key");
    EXPECT_EQ(curseforge->cache_dir, rig.dir.path() / "shared" / "curseforge-cache");
    // Compares pointers: the client must hold the core's own pacer and not a new one, or clients
    // of the same core would not share one request pace.
    EXPECT_EQ(curseforge->pacer, rig.core.curseforge_pacer);
    EXPECT_EQ(curseforge->endpoints.curseforge_api, rig.server.base() + "/cf");
}

}  // namespace
}  // namespace vexora
