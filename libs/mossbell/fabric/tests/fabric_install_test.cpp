// Whole Fabric-family installs against two fakes on 127.0.0.1: a metadata service answering
// its v2 and v3 paths, and a small game tree (a manifest listing 1.20.1, its version JSON and
// client jar, and the Maven repository of the loader's library).
#include "mossbell/fabric/fabric_install.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;

// A default Reply is status 200 with an empty body; the tables below write {} where the request is
// not expected to be made.
struct Reply {
    int status = 200;
    std::string body;
};

// Answers each path from its table, 404 for any other, and records the paths asked for.
class Fake {
public:
    // The handler is registered before the server starts. It runs on the server's threads while
    // the test thread calls put and take, hence the lock. The path is recorded before the lookup,
    // so a request answered with 404 is listed too.
    Fake() {
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            paths_.push_back(req.path);
            auto it = replies_.find(req.path);
            if (it == replies_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, "application/json");
        });
        server_.start();
    }
    // Stopped before the members its handlers use go away.
    ~Fake() { server_.stop(); }
    std::string base() const { return server_.base(); }
    // Replaces an earlier reply for the same path, which lets table tests reuse one server from
    // row to row.
    void put(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void put(const std::string& path, std::string body) { put(path, Reply{200, std::move(body)}); }
    // Hands over the paths and empties the list, so the next call shows just the requests made
    // since this one.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(paths_, {});
    }

private:
    // Declared first and therefore destroyed last, after the mutex, table and list its handler
    // uses; this is why the destructor has to stop it explicitly.
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> paths_;
};

// Keeps a copy of each event in order of arrival and leaves the event itself unchanged, so
// recording does not steer the install.
class Recorder : public InstallHandler {
public:
    void on_event(InstallEvent& e) override { events.push_back(e); }
    // The events of the loader's own version and of the loader layer, as short texts.
    std::vector<std::string> loader_steps(const std::string& id) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (const auto* f = std::get_if<LoaderEvents::FetchLoader>(&e.value))
                out.push_back("FetchLoader " + f->game_version + " " + f->loader_version);
            if (const auto* f = std::get_if<LoaderEvents::FetchedLoader>(&e.value))
                out.push_back("FetchedLoader " + f->game_version + " " + f->loader_version);
            // Not filtered by id, unlike the two load events below: a NeedVersion for the parent
            // game version shows up in the list as well.
            if (const auto* n = std::get_if<InstallEvent::NeedVersion>(&e.value))
                out.push_back(fmt::format("NeedVersion {} retry={}", n->version, n->retry));
            if (const auto* l = std::get_if<InstallEvent::LoadVersion>(&e.value);
                l && l->version == id)
                out.push_back("LoadVersion " + l->version);
            if (const auto* l = std::get_if<InstallEvent::LoadedVersion>(&e.value);
                l && l->version == id)
                out.push_back("LoadedVersion " + l->version);
        }
        return out;
    }
    std::vector<InstallEvent> events;
};

constexpr const char* kGame = "1.20.1";
constexpr const char* kLoader = "0.16.14";
// Must stay the Fabric prefix, kGame and kLoader joined by "-"; the tests compare it with the id
// the install builds.
constexpr const char* kId = "fabric-1.20.1-0.16.14";

// Builds a loader list in the service's shape. Each argument is the raw JSON text of the loader's
// last fields, so a row can leave "stable" out, set it to null or give it a value. The comma
// depends on the text so far: for the first entry it is just "[", of size 1, and gets none. An
// empty vector gives "[]".
std::string loader_list(const std::vector<std::string>& loaders) {
    std::string out = "[";
    for (const auto& l : loaders)
        out += fmt::format(
            R"({}{{"loader":{{"separator":".","build":1,"maven":"net.fabricmc:fabric-loader:1",{}}},)"
            R"("intermediary":{{"maven":"net.fabricmc:intermediary:1.20.1","version":"1.20.1"}}}})",
            out.size() > 1 ? "," : "", l);
    return out + "]";
}

class FabricInstall : public ::testing::Test {
protected:
    // Fills both servers before each test. Sizes and digests are computed from the very bytes
    // served, so the client jar or version JSON can be edited here without updating a number by
    // hand.
    void SetUp() override {
        const std::string client = "client jar bytes";
        game_.put("/meta/client.jar", client);
        const std::string parent = fmt::format(
            R"({{"id":"1.20.1","type":"release","mainClass":"net.minecraft.client.main.Main",)"
            R"("downloads":{{"client":{{"url":"{}","size":{},"sha1":"{}"}}}},"libraries":[]}})",
            game_.base() + "/meta/client.jar", client.size(), test_kit::sha1_hex(client));
        game_.put("/meta/v1/1.20.1.json", parent);
        game_.put(
            "/meta/mc/game/version_manifest_v2.json",
            fmt::format(
                R"({{"latest":{{"release":"1.20.1","snapshot":"1.20.1"}},"versions":[)"
                R"({{"id":"1.20.1","type":"release","time":"2023-06-12T00:00:00+00:00",)"
                R"("releaseTime":"2023-06-12T00:00:00+00:00","url":"{}","size":{},"sha1":"{}"}}]}})",
                game_.base() + "/meta/v1/1.20.1.json", parent.size(), test_kit::sha1_hex(parent)));
        // This path is what the Maven name net.fabricmc:fabric-loader:0.16.14 in the profile leads
        // to below that profile's "{base}/maven/" address; the two must change together.
        game_.put("/maven/net/fabricmc/fabric-loader/0.16.14/fabric-loader-0.16.14.jar",
                  "loader jar");
        game_.take();

        // The unstable version stands first in both lists, so taking the first entry and taking
        // the first stable one give different results: 23w31a against 1.20.1, and 0.17.0-beta.1
        // against 0.16.14.
        meta_.put("/v2/versions/game",
                  R"([{"version":"23w31a","stable":false},{"version":"1.20.1","stable":true}])");
        meta_.put(
            "/v2/versions/loader/1.20.1",
            loader_list({R"("version":"0.17.0-beta.1")", R"("version":"0.16.14","stable":true)"}));
        meta_.put("/v2/versions/loader/1.20.1/0.16.14/profile/json", profile());
    }

    // The service names its profile otherwise; the installed file carries the loader's id.
    std::string profile() const {
        // "inheritsFrom" makes the install load 1.20.1 as the parent as well, which the game
        // server provides. The main class differs from the parent's, so a test can tell which of
        // the two ended up in the command.
        return fmt::format(
            R"({{"id":"fabric-loader-0.16.14-1.20.1","inheritsFrom":"1.20.1","type":"release",)"
            R"("mainClass":"net.fabricmc.loader.impl.launch.knot.KnotClient",)"
            R"("libraries":[{{"name":"net.fabricmc:fabric-loader:0.16.14","url":"{}/maven/"}}]}})",
            game_.base());
    }

    // Builds an installer whose folders lie in the test's temporary home and whose endpoints point
    // at the two fakes. The host identity and the Java path are fixed values, so they do not vary
    // with the machine running the test. Fabric and Quilt share one metadata server, where "/v2"
    // and "/v3" keep their paths apart.
    FabricInstaller installer(FabricVersionChoice game, FabricVersionChoice loader,
                              FabricLoaderKind kind = FabricLoaderKind::Fabric) const {
        FabricInstaller f{new_base_installer(""), std::move(game), std::move(loader), kind};
        // Starting from Release rather than a name lets id_of show whether the install got as far
        // as choosing an id.
        f.mojang.version = MojangVersion{MojangVersion::Release{}};  // to be replaced
        BaseInstaller& b = f.mojang.base;
        b.versions_dir = shared("versions");
        b.assets_dir = shared("assets");
        b.libraries_dir = shared("libraries");
        b.jvm_dir = shared("jvm");
        b.bin_dir = shared("bin");
        b.game_dir = home_.root() / "minecraft";
        b.jvm_policy = JvmPolicy{JvmPolicy::Static{"/usr/bin/java"}};
        b.host = platform::linux_identity("x86_64", "6.1.0");
        b.endpoints.mojang_meta = game_.base() + "/meta";
        b.endpoints.mojang_resources = game_.base() + "/resources";
        b.endpoints.mojang_libraries = game_.base() + "/libraries";
        b.endpoints.fabric_meta = meta_.base();
        b.endpoints.quilt_meta = meta_.base();
        return f;
    }
    // Gives the marker text while the version is still something other than a Name, which is how
    // tests see that choosing failed.
    static std::string id_of(const FabricInstaller& f) {
        const auto* name = std::get_if<MojangVersion::Name>(&f.mojang.version.value);
        return name != nullptr ? name->id : "<not named>";
    }
    // All shared folders have this one parent, so a test can check that nothing was written by
    // looking for "shared" alone.
    fs::path shared(const std::string& rel) const { return home_.root() / "shared" / rel; }
    fs::path version_json(const std::string& id) const {
        return shared("versions/" + id + "/" + id + ".json");
    }

    // GoogleTest builds a new fixture for each test, so tests share neither files nor replies.
    // Rows of a table inside one test do share them.
    test_kit::TempHome home_{"fabric-install"};
    Fake game_;
    Fake meta_;
};

// Runs three installs over the same folders: a first one that fetches the profile, one that finds
// it installed, and one that chooses its versions from the lists.
TEST_F(FabricInstall, InstallsTheProfileUnderItsOwnIdAndReportsInOrder) {
    FabricInstaller f =
        installer(FabricVersionChoice::name(kGame), FabricVersionChoice::name(kLoader));
    Recorder handler;
    auto command = fabric_install(f, handler);
    ASSERT_TRUE(command) << command.error().debug();
    EXPECT_EQ(id_of(f), kId);
    EXPECT_EQ(command->main_class, "net.fabricmc.loader.impl.launch.knot.KnotClient");
    EXPECT_EQ(
        contents(shared("libraries/net/fabricmc/fabric-loader/0.16.14/fabric-loader-0.16.14.jar")),
        "loader jar");
    // Both versions are named, so neither list is asked for and the profile is the one request to
    // the service.
    EXPECT_EQ(meta_.take(),
              std::vector<std::string>{"/v2/versions/loader/1.20.1/0.16.14/profile/json"});

    // The service's profile, only its id replaced.
    const std::string written = contents(version_json(kId));
    EXPECT_NE(written.find(R"("id":"fabric-1.20.1-0.16.14")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("inheritsFrom":"1.20.1")"), std::string::npos) << written;
    EXPECT_EQ(written.find("fabric-loader-0.16.14-1.20.1"), std::string::npos) << written;

    // The order shows how the layers meet: the base layer starts to load the version and misses
    // its file, the handler fetches and stores the profile, and NeedVersion then carries
    // retry=true so that the load is tried again and completes.
    EXPECT_EQ(handler.loader_steps(kId),
              (std::vector<std::string>{
                  "LoadVersion fabric-1.20.1-0.16.14", "FetchLoader 1.20.1 0.16.14",
                  "FetchedLoader 1.20.1 0.16.14", "NeedVersion fabric-1.20.1-0.16.14 retry=true",
                  "LoadedVersion fabric-1.20.1-0.16.14",
                  // The parent's, served by the Mojang layer, passes unchanged.
                  "NeedVersion 1.20.1 retry=true"}));

    // Installed, with named versions: nothing is asked of the service, nothing fetched.
    Recorder again;
    FabricInstaller g =
        installer(FabricVersionChoice::name(kGame), FabricVersionChoice::name(kLoader));
    auto second = fabric_install(g, again);
    ASSERT_TRUE(second) << second.error().debug();
    // The second command is built from the stored version file, so equality shows that the file
    // holds what the first run needed.
    EXPECT_EQ(*second, *command);
    EXPECT_EQ(meta_.take(), std::vector<std::string>{});
    EXPECT_EQ(again.loader_steps(kId),
              (std::vector<std::string>{"LoadVersion fabric-1.20.1-0.16.14",
                                        "LoadedVersion fabric-1.20.1-0.16.14"}));

    // Chosen versions ask for their lists every time, but not for the profile again.
    FabricInstaller h = installer(FabricVersionChoice::stable(), FabricVersionChoice::stable());
    Recorder third;
    ASSERT_TRUE(fabric_install(h, third));
    // The stable choices pick 1.20.1 and 0.16.14 from the lists and so arrive at the id already
    // installed; that is why the profile is missing from the requests below.
    EXPECT_EQ(id_of(h), kId);
    EXPECT_EQ(meta_.take(),
              (std::vector<std::string>{"/v2/versions/game", "/v2/versions/loader/1.20.1"}));
}

TEST_F(FabricInstall, QuiltAsksItsV3PathsAndNamesItsId) {
    // Put under "/v3" alone: a request to the "/v2" path of this loader would get a 404 and fail
    // the install. The profile has neither "type" nor "libraries" and is still expected to
    // install.
    meta_.put("/v3/versions/loader/1.20.1/0.19.2/profile/json",
              R"({"id":"quilt-loader","inheritsFrom":"1.20.1","mainClass":"org.quiltmc.Knot"})");
    FabricInstaller f = installer(FabricVersionChoice::name(kGame),
                                  FabricVersionChoice::name("0.19.2"), FabricLoaderKind::Quilt);
    Recorder handler;
    auto command = fabric_install(f, handler);
    ASSERT_TRUE(command) << command.error().debug();
    EXPECT_EQ(command->main_class, "org.quiltmc.Knot");
    EXPECT_NE(contents(version_json("quilt-1.20.1-0.19.2")).find(R"("id":"quilt-1.20.1-0.19.2")"),
              std::string::npos);
    EXPECT_EQ(meta_.take(),
              std::vector<std::string>{"/v3/versions/loader/1.20.1/0.19.2/profile/json"});
}

TEST(FabricLoaderKinds, ApiBaseAndPrefix) {
    // Each endpoint gets a different address, so a kind that reads another kind's field fails its
    // row. Quilt is the one row with "/v3".
    platform::Endpoints e;
    e.fabric_meta = "https://f.example";
    e.quilt_meta = "https://q.example";
    e.legacy_fabric_meta = "https://l.example";
    e.babric_meta = "https://b.example";
    const std::tuple<FabricLoaderKind, std::string_view, std::string_view> cases[] = {
        {FabricLoaderKind::Fabric, "https://f.example/v2", "fabric"},
        {FabricLoaderKind::Quilt, "https://q.example/v3", "quilt"},
        {FabricLoaderKind::LegacyFabric, "https://l.example/v2", "legacyfabric"},
        {FabricLoaderKind::Babric, "https://b.example/v2", "babric"},
    };
    for (const auto& [kind, api, prefix] : cases) {
        EXPECT_EQ(fabric_api_base(kind, e), api);
        EXPECT_EQ(fabric_id_prefix(kind), prefix);
    }
}

// Which version a choice takes from the lists. Every profile fails with 503 here, so each
// row shows the id the choice named, or the failure of the choosing.
TEST_F(FabricInstall, TheStableRule) {
    using C = FabricVersionChoice;
    // One row: the replies for the two lists, the two choices, and in want either the id chosen or
    // the debug text of the failure.
    struct Case {
        const char* what;
        Reply games;
        Reply loaders;
        C game;
        C loader;
        std::string want;
    };
    const Reply games{
        200, R"([{"version":"23w31a","stable":false},{"version":"1.20.1","stable":true}])"};
    // The second entry is written as an array instead of an object. It must be readable as a game
    // too, since the row expects "not found" and a Decode failure would give another text.
    const Reply unstable_games{200, R"([{"version":"23w31a","stable":false},["23w32a",false]])"};
    auto loaders = [](std::vector<std::string> l) { return Reply{200, loader_list(l)}; };
    // The rows spell out the rule for Stable. With flags, the flag decides: 0.2 marked false is
    // passed over for 0.1 marked true, and 0.3-beta marked true is taken. Where the flag is absent
    // or null, the version text decides: 0.3-beta.1 and 0.3-pre2 are skipped for 0.2, while
    // 0.3-BETA is accepted. Unstable takes the first entry whatever its flag. A loader list
    // answered with 400 or 404 counts as empty, but a 404 for the game list is a failure.
    const Case cases[] = {
        {"stable game", games, loaders({R"("version":"1")"}), C::stable(), C::unstable(),
         "fabric-1.20.1-1"},
        {"unstable game", games, loaders({R"("version":"1")"}), C::unstable(), C::unstable(),
         "fabric-23w31a-1"},
        {"no stable game",
         unstable_games,
         {},
         C::stable(),
         C::unstable(),
         "LatestVersionNotFound { game_version: None, stable: true }"},
        {"no game",
         {200, "[]"},
         {},
         C::unstable(),
         C::unstable(),
         "LatestVersionNotFound { game_version: None, stable: false }"},
        {"flagged", games,
         loaders({R"("version":"0.2","stable":false)", R"("version":"0.1","stable":true)"}),
         C::name("1.20.1"), C::stable(), "fabric-1.20.1-0.1"},
        {"unstable takes the first", games,
         loaders({R"("version":"0.2","stable":false)", R"("version":"0.1","stable":true)"}),
         C::name("1.20.1"), C::unstable(), "fabric-1.20.1-0.2"},
        {"no flags: betas and pre-releases skipped", games,
         loaders({R"("version":"0.3-beta.1")", R"("version":"0.3-pre2")", R"("version":"0.2")"}),
         C::name("1.20.1"), C::stable(), "fabric-1.20.1-0.2"},
        {"no flags, all marked", games,
         loaders({R"("version":"0.3-beta.1")", R"("version":"0.2-pre1")"}), C::name("1.20.1"),
         C::stable(), R"(LatestVersionNotFound { game_version: Some("1.20.1"), stable: true })"},
        {"the marks are case-sensitive", games, loaders({R"("version":"0.3-BETA")"}),
         C::name("1.20.1"), C::stable(), "fabric-1.20.1-0.3-BETA"},
        {"a flag wins over the text", games,
         loaders({R"("version":"0.4","stable":false)", R"("version":"0.3-beta","stable":true)"}),
         C::name("1.20.1"), C::stable(), "fabric-1.20.1-0.3-beta"},
        {"null flag reads the text", games,
         loaders({R"("version":"0.3-pre","stable":null)", R"("version":"0.2")"}), C::name("1.20.1"),
         C::stable(), "fabric-1.20.1-0.2"},
        {"no loaders",
         games,
         {200, "[]"},
         C::name("1.20.1"),
         C::unstable(),
         R"(LatestVersionNotFound { game_version: Some("1.20.1"), stable: false })"},
        {"loader list 404 is empty",
         games,
         {404, ""},
         C::name("1.20.1"),
         C::stable(),
         R"(LatestVersionNotFound { game_version: Some("1.20.1"), stable: true })"},
        {"loader list 400 is empty",
         games,
         {400, ""},
         C::name("1.20.1"),
         C::unstable(),
         R"(LatestVersionNotFound { game_version: Some("1.20.1"), stable: false })"},
        {"loader list 500",
         games,
         {500, ""},
         C::name("1.20.1"),
         C::stable(),
         fmt::format(
             R"(Mojang(Base(Internal {{ error: Status {{ code: 500, url: "{}/v2/versions/loader/1.20.1" }}, origin: "request loader versions for game 1.20.1" }})))",
             meta_.base())},
        {"loader list HTML",
         games,
         {200, "<html>"},
         C::name("1.20.1"),
         C::stable(),
         R"(Mojang(Base(Internal { error: Decode("expected value at line 1 column 1"), origin: "request loader versions for game 1.20.1" })))"},
        {"game list 404 is a failure",
         {404, ""},
         {},
         C::stable(),
         C::stable(),
         fmt::format(
             R"(Mojang(Base(Internal {{ error: Status {{ code: 404, url: "{}/v2/versions/game" }}, origin: "request all game versions" }})))",
             meta_.base())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meta_.put("/v2/versions/game", c.games);
        // The same loader list is served for both game versions, so a row works whichever game its
        // choice selects.
        meta_.put("/v2/versions/loader/23w31a", c.loaders);
        meta_.put("/v2/versions/loader/1.20.1", c.loaders);
        // Covers the loader ids the rows can choose. The status has to be 503: the fake's default
        // 404 would make the install ask whether the game version is known and end in another
        // error. As no profile arrives, no version file is stored either, and rows that arrive at
        // the same id, such as the ones for 0.2, do not affect each other.
        for (const char* id : {"1", "0.1", "0.2", "0.3-BETA", "0.3-beta"})
            for (const char* game : {"1.20.1", "23w31a"})
                meta_.put(fmt::format("/v2/versions/loader/{}/{}/profile/json", game, id),
                          Reply{503, ""});
        // A new installer per row, so an id left by the row before cannot be mistaken for this
        // row's choice.
        FabricInstaller f = installer(c.game, c.loader);
        Recorder handler;
        auto r = fabric_install(f, handler);
        ASSERT_FALSE(r);
        // This origin text belongs to the profile request, which is made after both versions are
        // chosen. Finding it means the choosing succeeded and the id can be compared; otherwise
        // the error itself is the result.
        const bool named = r.error().debug().find("request version metadata") != std::string::npos;
        EXPECT_EQ(named ? id_of(f) : r.error().debug(), c.want);
        if (!named) {
            // When choosing fails, the installer's version must be left as it was.
            EXPECT_EQ(id_of(f), "<not named>");
        }
        meta_.take();
    }
}

// A profile that is not there: the service is asked whether it knows the game version at all.
// None of them leaves a version file, and the handler's failure is what the install answers
// (the base layer's own is VersionNotFound).
TEST_F(FabricInstall, ProfileFailures) {
    const std::string profile_path = "/v2/versions/loader/1.20.1/0.0.1/profile/json";
    const std::string list_path = "/v2/versions/loader/1.20.1";
    // One row: the replies for the profile and for the loader list, the error wanted, and the
    // paths the service must be asked for, in order.
    struct Case {
        const char* what;
        Reply profile;
        Reply list;
        std::string want;
        std::vector<std::string> asked;
    };
    // A profile answered with 400 or 404 leads to a second request, for the loader list. A list
    // answered with 400, 404 or exactly "[]" means the game is unknown; another body means just
    // the loader is; a 502 there is reported with the origin of the second request. A 500 or an
    // unreadable profile ends the install without that request. In the last row the column is 25
    // because {"inheritsFrom":"1.20.1"} is 25 characters long and the missing field is noticed at
    // its closing brace.
    const Case cases[] = {
        {"unknown loader",
         {404, ""},
         {200, loader_list({R"("version":"0.16.14")"})},
         R"(LoaderVersionNotFound { game_version: "1.20.1", loader_version: "0.0.1" })",
         {profile_path, list_path}},
        {"anything but [] counts as loaders",
         {400, ""},
         {200, "<html>"},
         R"(LoaderVersionNotFound { game_version: "1.20.1", loader_version: "0.0.1" })",
         {profile_path, list_path}},
        {"no loaders",
         {400, ""},
         {200, "[]"},
         R"(GameVersionNotFound { game_version: "1.20.1" })",
         {profile_path, list_path}},
        {"unknown game",
         {404, ""},
         {404, ""},
         R"(GameVersionNotFound { game_version: "1.20.1" })",
         {profile_path, list_path}},
        {"unknown game, 400",
         {404, ""},
         {400, ""},
         R"(GameVersionNotFound { game_version: "1.20.1" })",
         {profile_path, list_path}},
        {"the follow-up fails",
         {404, ""},
         {502, ""},
         fmt::format(
             R"(Mojang(Base(Internal {{ error: Status {{ code: 502, url: "{}{}" }}, origin: "request if there are loader versions for game 1.20.1" }})))",
             meta_.base(), list_path),
         {profile_path, list_path}},
        {"server error",
         {500, ""},
         {200, "[]"},
         fmt::format(
             R"(Mojang(Base(Internal {{ error: Status {{ code: 500, url: "{}{}" }}, origin: "request version metadata for game 1.20.1 and loader 0.0.1" }})))",
             meta_.base(), profile_path),
         {profile_path}},
        {"not a profile",
         {200, R"({"inheritsFrom":"1.20.1"})"},
         {200, "[]"},
         R"(Mojang(Base(Internal { error: Decode("missing field `id` at line 1 column 25"), origin: "request version metadata for game 1.20.1 and loader 0.0.1" })))",
         {profile_path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meta_.put(profile_path, c.profile);
        meta_.put(list_path, c.list);
        FabricInstaller f =
            installer(FabricVersionChoice::name(kGame), FabricVersionChoice::name("0.0.1"));
        Recorder handler;
        auto r = fabric_install(f, handler);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().debug(), c.want);
        // Compares the whole list, so an additional request, such as a retry or a needless look at
        // the loader list, fails the row.
        EXPECT_EQ(meta_.take(), c.asked);
        // The rows share one id and one home: a folder or file left here would let a later row
        // find the loader installed and skip the request it is about.
        EXPECT_FALSE(fs::exists(shared("versions/fabric-1.20.1-0.0.1")));
        // The steps end at FetchLoader. A failed fetch reports neither FetchedLoader nor a
        // NeedVersion for the base layer to retry on.
        EXPECT_EQ(handler.loader_steps("fabric-1.20.1-0.0.1"),
                  (std::vector<std::string>{"LoadVersion fabric-1.20.1-0.0.1",
                                            "FetchLoader 1.20.1 0.0.1"}));
    }
}

TEST_F(FabricInstall, AFailedWriteIsTheAnswer) {
    // The loader's folder is a link to nowhere: the base layer finds no file, the write finds
    // no folder.
    fs::create_directories(shared("versions"));
    // The link itself exists, but its target and the target's parent do not, so looking for the
    // JSON below it finds nothing and the profile is fetched as usual before storing it fails.
    fs::create_symlink(home_.root() / "nowhere" / "at-all", shared("versions") / kId);
    FabricInstaller f =
        installer(FabricVersionChoice::name(kGame), FabricVersionChoice::name(kLoader));
    Recorder handler;
    auto r = fabric_install(f, handler);
    ASSERT_FALSE(r);
    const std::string debug = r.error().debug();
    // The operating system's error must come through as it is, instead of the base layer's
    // VersionNotFound.
    EXPECT_TRUE(debug.starts_with("Mojang(Base(Internal { error: Os {")) << debug;
    // The origin is the version's folder, not the JSON file inside it.
    EXPECT_NE(debug.find(fmt::format(R"(origin: "{}")", (shared("versions") / kId).string())),
              std::string::npos)
        << debug;
    // The profile request itself succeeds here, yet FetchedLoader is absent: that event is not
    // reported when the profile could not be stored.
    EXPECT_EQ(handler.loader_steps(kId),
              (std::vector<std::string>{"LoadVersion fabric-1.20.1-0.16.14",
                                        "FetchLoader 1.20.1 0.16.14"}));
}

TEST_F(FabricInstall, AnUnsafeIdIsRefusedBeforeAnythingIsWritten) {
    // loader_list is empty in rows that name both versions, since those ask for no list; id is the
    // refused id in full.
    struct Case {
        FabricVersionChoice game;
        FabricVersionChoice loader;
        std::string loader_list;
        std::string id;
    };
    // The rows bring in a separator through the service's list, one through the game name, a
    // backslash, and a NUL byte. The last needs explicit lengths because a string built from a
    // literal alone stops at the NUL: "0.1\0x" has 5 characters, and with the 14 of
    // "fabric-1.20.1-" the id has 19.
    const Case cases[] = {
        {FabricVersionChoice::name("1.20.1"), FabricVersionChoice::stable(),
         loader_list({R"("version":"0.1/../../../escaped")"}),
         "fabric-1.20.1-0.1/../../../escaped"},
        {FabricVersionChoice::name("1.20/1"), FabricVersionChoice::name("0.1"), "",
         "fabric-1.20/1-0.1"},
        {FabricVersionChoice::name("1.20.1"), FabricVersionChoice::name("..\\x"), "",
         "fabric-1.20.1-..\\x"},
        {FabricVersionChoice::name("1.20.1"), FabricVersionChoice::name(std::string("0.1\0x", 5)),
         "", std::string("fabric-1.20.1-0.1\0x", 19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (!c.loader_list.empty()) meta_.put("/v2/versions/loader/1.20.1", c.loader_list);
        FabricInstaller f = installer(c.game, c.loader);
        Recorder handler;
        auto r = fabric_install(f, handler);
        ASSERT_FALSE(r);
        // The wanted text is built by the same error functions, so the quoting of the backslash
        // and the NUL need not be spelled out here.
        EXPECT_EQ(r.error().debug(),
                  fabric_base_error(
                      internal_error("path is not relative or contains unsafe components", c.id))
                      .debug());
        // The id is set on the installer before it is checked, so a caller can see which one was
        // refused.
        EXPECT_EQ(id_of(f), c.id);
        // No event and no request to the game server: the refusal comes before the Mojang layer
        // starts its work.
        EXPECT_TRUE(handler.events.empty());
        EXPECT_EQ(game_.take(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(home_.root() / "shared"));
        // Where the first row's id would lead: from shared/versions, "fabric-1.20.1-0.1" goes one
        // level down and the three ".." go up to the home folder, which leaves "escaped" directly
        // inside it.
        EXPECT_FALSE(fs::exists(home_.root() / "escaped"));
        meta_.take();
    }
}

}  // namespace
}  // namespace mossbell
