// Loader instances launched end to end through the real `vexora-harness dispatch`: a Fabric
// instance whose loader profile comes from a fake metadata service, and NeoForge and Forge
// instances whose installer jar (verified against the SHA-1 its repository publishes) runs real
// Java processors and whose game starts through a stand-in for the loaders' bootstrap. All are
// for game version 1.20.1 with an exact loader version, launch the small Java game, and launch
// again from what the first launch installed.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launch_fixture.hpp"
#include "loader_fixture.hpp"
#include "platform/process.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using test_kit::contents;

constexpr const char* kInstallerJars = VEXORA_E2E_INSTALLER_JARS;
constexpr const char* kPlayer = "Steve";

// The stage of a message of a loader launch: the loader's own steps, else the launch's and the
// game install's.
std::string loader_stage(const std::string& message) {
    for (const char* exact : {"Installing mod loader", "Installing base game",
                              "Fetching loader libraries", "Mod loader installed"})
        if (message == exact) return "installing_loader";
    for (const char* prefix : {"Fetching NeoForge installer ", "Fetching Forge installer ",
                               "Running processor ", "Fetching loader "})
        if (message.starts_with(prefix)) return "installing_loader";
    return launch_stage(message);
}

// The same jar with a comment after its central directory: other bytes, the same classes.
std::string with_comment(std::string jar, const std::string& comment) {
    // The end-of-central-directory record closes a jar without a comment, its length last.
    const std::size_t end = jar.size() - 22;
    EXPECT_EQ(jar.compare(end, 4, "PK\x05\x06"), 0) << "the jar has a comment already";
    jar[jar.size() - 2] = static_cast<char>(comment.size() & 0xff);
    jar[jar.size() - 1] = static_cast<char>(comment.size() >> 8);
    return jar + comment;
}

// When the file's status last changed: a link made or removed changes it.
std::pair<std::int64_t, std::int64_t> status_change(const fs::path& file) {
    struct stat s {};
    EXPECT_EQ(::stat(file.c_str(), &s), 0) << file;
    return {s.st_ctim.tv_sec, s.st_ctim.tv_nsec};
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Where `message` first comes at or after `from`; the end when it never does.
std::ptrdiff_t index_of(const std::vector<std::string>& messages, const std::string& message,
                        std::ptrdiff_t from = 0) {
    const auto found =
        std::find(messages.begin() + std::min<std::ptrdiff_t>(from, std::ssize(messages)),
                  messages.end(), message);
    return found - messages.begin();
}

class LoaderLaunch : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::string_view(kInstallerJars).empty())
            GTEST_SKIP() << "javac or jar was missing when the tests were configured";
        const fs::path jars(kInstallerJars);
        const ProcessorJars processors{
            contents(jars / "steps.jar"), contents(jars / "splitter.jar"),
            contents(jars / "patcher.jar"), contents(jars / "bootstrap.jar")};
        for (const std::string* jar :
             {&processors.steps, &processors.splitter, &processors.patcher, &processors.bootstrap})
            ASSERT_NE(*jar, "<missing>") << jars;

        fixture_ = make_version_fixture(server_.base(), {.child_id = kLoaderGameVersion,
                                                         .parent_id = "1.20.1-base",
                                                         .objects = 40,
                                                         .client_jar = game_jar_});
        fabric_ = make_fabric_fixture(server_.base(), fixture_.main_class);
        neoforge_ = make_forge_fixture(server_.base(), ForgeFlavour::NeoForge, processors, trail_);
        forge_ = make_forge_fixture(server_.base(), ForgeFlavour::Forge, processors, trail_);
        extra_ = fabric_.served;
        for (const ForgeFixture* loader : {&neoforge_, &forge_})
            extra_.insert(loader->served.begin(), loader->served.end());
        services_ = {{"fabric_meta", fabric_.meta_base},
                     {neoforge_.service, neoforge_.maven_base},
                     {forge_.service, forge_.maven_base}};
        serve(extra_, services_);
        dispatch().ok("add_offline_account", {{"username", kPlayer}});
    }

    // An instance of the loader for 1.20.1 that asks for exactly `version`, and whose game
    // exits with `exit`.
    std::string loader_instance(const std::string& loader, const std::string& version, int exit) {
        return create_instance(loader + " instance", kLoaderGameVersion, loader, version,
                               [&](Json& i) {
                                   i["max_memory_mb"] = 512;
                                   i["min_memory_mb"] = 256;
                                   i["extra_jvm_args"] = extra_jvm(exit);
                               });
    }
    static std::vector<std::string> extra_jvm(int exit) {
        return {fmt::format("-Dfixture.exit={}", exit)};
    }

    // Every progress record is the instance's, with the stage its message belongs to; the
    // launch opens with resolving the loader and, when the game started, ends with its start.
    // The loader's own messages are exactly `loader`. Answers the messages.
    std::vector<std::string> expect_progress(const std::string& id, const LaunchEvents& events,
                                             const std::vector<std::string>& loader,
                                             bool started = true) const {
        const std::vector<std::string> messages = events.messages();
        std::vector<std::string> loader_messages;
        for (const Json& p : events.progress) {
            const std::string message = p.value("message", "");
            const std::string stage = loader_stage(message);
            EXPECT_NE(stage, "") << "a message no step of a loader launch sends: " << message;
            EXPECT_EQ(p.value("stage", ""), stage) << message;
            EXPECT_EQ(p.value("instance_id", ""), id) << message;
            const std::uint64_t current = p.value("current", 0u);
            const std::uint64_t total = p.value("total", 0u);
            if (message.starts_with("Downloading ")) {
                EXPECT_EQ(message, fmt::format("Downloading {}/{} files", current, total));
            } else {
                EXPECT_EQ(current + total, 0u) << message;
            }
            if (stage == "installing_loader") loader_messages.push_back(message);
        }
        EXPECT_EQ(loader_messages, loader) << events.exited;
        if (messages.empty()) {
            ADD_FAILURE() << "no progress";
            return messages;
        }
        EXPECT_EQ(messages.front(), "Resolving loader version");
        if (started) {
            EXPECT_EQ(
                std::vector(messages.end() - std::min<std::ptrdiff_t>(2, std::ssize(messages)),
                            messages.end()),
                (std::vector<std::string>{"Starting Minecraft", "Minecraft is running"}));
        } else {
            EXPECT_EQ(index_of(messages, "Starting Minecraft"), std::ssize(messages));
        }
        return messages;
    }

    // The class path the game gets: the loader's libraries, then the game version's, with the
    // client jar under the launched version's own name.
    std::string class_path(const std::vector<std::string>& loader_libraries,
                           const std::string& version_id) const {
        std::string out;
        for (const auto& list : {loader_libraries, fixture_.class_path_of(version_id)})
            for (const std::string& entry : list) out += (out.empty() ? "" : ":") + shared(entry);
        return out;
    }
    std::vector<std::string> loader_jvm(std::vector<std::string> own,
                                        const std::vector<std::string>& libraries,
                                        const std::string& version_id) const {
        own.push_back("-Dfixture.cp=" + class_path(libraries, version_id));
        return own;
    }

    int requests(const std::string& path) const {
        const auto counts = server_.counts();
        const auto found = counts.find(path);
        return found == counts.end() ? 0 : found->second;
    }
    // Requests whose path starts with `prefix`.
    std::vector<std::string> hits_below(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& hit : server_.hits())
            if (hit.path.starts_with(prefix)) out.push_back(hit.path);
        return out;
    }

    fs::path libraries_dir() const { return sandbox_.data_dir() / "shared" / "libraries"; }
    fs::path version_json(const std::string& id) const {
        return sandbox_.data_dir() / "shared" / "versions" / id / (id + ".json");
    }
    fs::path installer_dir(const ForgeFixture& loader) const {
        return root_ / "cache" / "VexoraLauncher" / "forge-installer" / loader.version_id;
    }
    fs::path installer_dir() const { return installer_dir(neoforge_); }
    fs::path version_jar(const std::string& id) const {
        return sandbox_.data_dir() / "shared" / "versions" / id / (id + ".jar");
    }

    const fs::path trail_ = root_ / "processor-trail";
    FabricFixture fabric_;
    ForgeFixture neoforge_;
    ForgeFixture forge_;
    std::map<std::string, std::string> extra_;
    std::map<std::string, std::string> services_;
};

// The processors, run by hand with the arguments the trail expects, leave that trail and the
// files whose SHA-1 the profile states: a failing launch below is the launcher's fault, not the
// fixture's.
TEST_F(LoaderLaunch, InstallerProcessorsRunStandaloneAsTheProfileExpects) {
    const fs::path installer = root_ / "installer";
    const fs::path libraries = root_ / "libraries";
    for (const auto& [name, bytes] : neoforge_.data_files)
        test_kit::write_file(installer / name, bytes);
    const fs::path jars(kInstallerJars);
    const std::string trail =
        neoforge_.expected_trail({installer, libraries, root_ / "client.jar"});
    std::istringstream lines(trail);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words;
        std::istringstream fields(line);
        for (std::string word; std::getline(fields, word, '\t');) words.push_back(word);
        const std::string& name = words.front();
        std::vector<std::string> argv = {
            java_->string(), "-cp",
            (jars / (name + ".jar")).string() + ":" + (jars / "steps.jar").string(),
            ForgeFixture::main_class(name)};
        argv.insert(argv.end(), words.begin() + 1, words.end());
        platform::SpawnOptions options;
        options.env_set = sandbox_.env;
        auto child = platform::spawn(argv, options);
        ASSERT_TRUE(child) << child.error();
        EXPECT_EQ(child->wait(), 0) << line;
    }
    EXPECT_EQ(contents(trail_), trail);
    for (const std::string& path : {neoforge_.srg, neoforge_.extra, neoforge_.patched_client})
        EXPECT_EQ(contents(libraries / path), neoforge_.placed.at(path)) << path;
}

TEST_F(LoaderLaunch, FabricInstanceFetchesItsLoaderProfileOnceAndLaunchesTheGameWithIt) {
    const std::string id = loader_instance("fabric", fabric_.loader_version, 3);
    ASSERT_FALSE(id.empty());

    const LaunchEvents first = launch(id);
    EXPECT_EQ(first.exited, exited(id, 3, std::nullopt, false, true));
    ASSERT_EQ(first.started, Json(id).dump()) << "the game did not start";
    const std::vector<std::string> messages =
        expect_progress(id, first, {"Fetching loader 0.16.14 for 1.20.1"});
    // The loader's version JSON is fetched when the install finds it missing, and names the
    // game version it stands on, which the install then loads and fetches.
    const auto loading = index_of(messages, "Loading " + fabric_.version_id);
    const auto fetching = index_of(messages, "Fetching loader 0.16.14 for 1.20.1");
    const auto game = index_of(messages, "Loading 1.20.1");
    EXPECT_LT(loading, fetching);
    EXPECT_LT(fetching, game);
    EXPECT_LT(game, index_of(messages, "Fetching 1.20.1"));
    EXPECT_LT(index_of(messages, "Fetching 1.20.1"), index_of(messages, "Resolving libraries"));
    // The game's files and the loader's libraries come in one batch.
    EXPECT_LT(index_of(messages, fmt::format("Downloading {0}/{0} files",
                                             fixture_.batch.size() + fabric_.libraries.size())),
              std::ssize(messages));

    // With both versions named, the one request to the service is the profile's.
    EXPECT_EQ(hits_below("/fabric/v2/"), std::vector<std::string>{fabric_.profile_path});
    for (const std::string& path : fabric_.library_paths) EXPECT_EQ(requests(path), 1) << path;
    for (std::size_t i = 0; i < fabric_.libraries.size(); ++i)
        EXPECT_EQ(contents(shared(fabric_.libraries[i])),
                  fabric_.served.at(fabric_.library_paths[i]));

    // The profile is stored under the loader's version id, whatever id the service gave it.
    const Json written = Json::parse(contents(version_json(fabric_.version_id)), nullptr, false);
    ASSERT_TRUE(written.is_object()) << contents(version_json(fabric_.version_id));
    EXPECT_EQ(written.value("id", ""), fabric_.version_id);
    EXPECT_NE(fabric_.profile_id, fabric_.version_id);
    EXPECT_EQ(written.value("inheritsFrom", ""), kLoaderGameVersion);
    EXPECT_EQ(written.value("mainClass", ""), fixture_.main_class);
    EXPECT_EQ(written["libraries"].size(), fabric_.libraries.size());

    const std::vector<std::string> jvm =
        jvm_args("512", "256", extra_jvm(3), fabric_.version_id,
                 loader_jvm(fabric_.jvm, fabric_.libraries, fabric_.version_id));
    const std::vector<std::string> args = game_args(id, kPlayer, fabric_.version_id);
    GameOutput output = game_output(id);
    EXPECT_EQ(output.cwd, game_dir(id).string());
    EXPECT_EQ(output.jvm, jvm);
    EXPECT_EQ(output.args, args);

    // Installed: the next launch asks the service nothing and fetches nothing again.
    const std::string stored = contents(version_json(fabric_.version_id));
    server_.clear_hits();
    const LaunchEvents second = launch(id);
    EXPECT_EQ(second.exited, exited(id, 3, std::nullopt, false, true));
    const std::vector<std::string> again = expect_progress(id, second, {});
    EXPECT_LT(index_of(again, "Loading " + fabric_.version_id), index_of(again, "Loading 1.20.1"));
    EXPECT_EQ(hits_below("/fabric/"), std::vector<std::string>{});
    for (const std::string& path : fixture_.batch) EXPECT_EQ(requests(path), 0) << path;
    EXPECT_EQ(contents(version_json(fabric_.version_id)), stored);
    output = game_output(id);
    EXPECT_EQ(output.jvm, jvm);
    EXPECT_EQ(output.args, args);
}

TEST_F(LoaderLaunch, NeoForgeInstanceRunsItsVerifiedInstallerOnceAndLaunchesFromItsFiles) {
    const std::string id = loader_instance("neoforge", neoforge_.loader_version, 4);
    ASSERT_FALSE(id.empty());

    const LaunchEvents first = launch(id);
    EXPECT_EQ(first.exited, exited(id, 4, std::nullopt, false, true));
    ASSERT_EQ(first.started, Json(id).dump()) << "the game did not start";
    std::vector<std::string> steps = {"Installing mod loader",
                                      "Fetching NeoForge installer 1.20.1-47.1.100",
                                      "Installing base game", "Fetching loader libraries"};
    for (const std::string& processor : neoforge_.processors)
        steps.push_back("Running processor " + processor);
    steps.push_back("Mod loader installed");
    const std::vector<std::string> messages = expect_progress(id, first, steps);
    // The first install finds no version JSON for the loader, so the installer runs: it installs
    // the plain game, places the loader's libraries (two downloaded, in one batch), runs the
    // processors, and the loader's version is installed after it.
    const auto loader_first = index_of(messages, "Loading " + neoforge_.version_id);
    const auto installing = index_of(messages, "Installing mod loader");
    const auto base_game = index_of(messages, "Installing base game");
    const auto libraries = index_of(messages, "Fetching loader libraries");
    const auto processors = index_of(messages, "Running processor " + neoforge_.processors[0]);
    const auto installed = index_of(messages, "Mod loader installed");
    EXPECT_LT(loader_first, installing);
    EXPECT_LT(base_game, index_of(messages, "Loading 1.20.1", base_game));
    EXPECT_LT(index_of(messages, "Loading 1.20.1", base_game), libraries);
    EXPECT_LT(index_of(messages, fmt::format("Downloading {0}/{0} files", fixture_.batch.size()),
                       base_game),
              libraries);
    EXPECT_LT(
        index_of(messages,
                 fmt::format("Downloading {0}/{0} files", neoforge_.processor_jar_paths.size()),
                 libraries),
        processors);
    EXPECT_LT(index_of(messages, "Loading " + neoforge_.version_id, installed),
              index_of(messages, "Starting Minecraft"));

    // An exact NeoForge version is not looked up; the installer and its digest come once each.
    EXPECT_EQ(requests(neoforge_.metadata_path), 0);
    EXPECT_EQ(requests(neoforge_.installer_path), 1);
    EXPECT_EQ(requests(neoforge_.sha1_path), 1);
    for (const std::string& path : neoforge_.processor_jar_paths) EXPECT_EQ(requests(path), 1);
    for (const std::string& path : neoforge_.library_paths) EXPECT_EQ(requests(path), 1);

    // The processors ran once each on the client side, with their arguments substituted.
    const InstallerPaths paths{
        installer_dir(), fs::canonical(libraries_dir()),
        sandbox_.data_dir() / "shared" / "versions" / "1.20.1" / "1.20.1.jar"};
    const std::string trail = neoforge_.expected_trail(paths);
    EXPECT_EQ(contents(trail_), trail);
    for (const auto& [path, bytes] : neoforge_.placed)
        EXPECT_EQ(contents(libraries_dir() / path), bytes) << path;
    EXPECT_EQ(contents(installer_dir() / "installer.jar"), neoforge_.installer_jar);
    EXPECT_EQ(fs::status(installer_dir()).permissions() & fs::perms::all, fs::perms::owner_all);

    const Json written = Json::parse(contents(version_json(neoforge_.version_id)), nullptr, false);
    ASSERT_TRUE(written.is_object()) << contents(version_json(neoforge_.version_id));
    EXPECT_EQ(written.value("id", ""), neoforge_.version_id);
    EXPECT_NE(neoforge_.profile_id, neoforge_.version_id);
    EXPECT_EQ(written.value("inheritsFrom", ""), kLoaderGameVersion);
    EXPECT_EQ(written.value("mainClass", ""), kBootstrapClass);

    const std::vector<std::string> jvm =
        jvm_args("512", "256", extra_jvm(4), neoforge_.version_id,
                 loader_jvm(neoforge_.jvm, neoforge_.libraries, neoforge_.version_id));
    std::vector<std::string> args = game_args(id, kPlayer, neoforge_.version_id);
    args.insert(args.end(), neoforge_.game_args.begin(), neoforge_.game_args.end());
    GameOutput output = game_output(id);
    EXPECT_EQ(output.cwd, game_dir(id).string());
    EXPECT_EQ(output.jvm, jvm);
    EXPECT_EQ(output.args, args);

    // The universal, patched client, srg and extra jars prove the loader installed: the next
    // launch neither fetches the installer nor runs a processor.
    server_.clear_hits();
    const LaunchEvents second = launch(id);
    EXPECT_EQ(second.exited, exited(id, 4, std::nullopt, false, true));
    const std::vector<std::string> again = expect_progress(id, second, {});
    EXPECT_LT(index_of(again, "Loading " + neoforge_.version_id), std::ssize(again));
    EXPECT_EQ(hits_below(neoforge_.repository), std::vector<std::string>{});
    for (const std::string& path : fixture_.batch) EXPECT_EQ(requests(path), 0) << path;
    EXPECT_EQ(contents(trail_), trail);
    output = game_output(id);
    EXPECT_EQ(output.jvm, jvm);
    EXPECT_EQ(output.args, args);
}

// The loaders' bootstrap keeps every class-path entry whose file name begins with a value of
// its ignoreList out of the module layer it builds, and the game's client jar must be one of
// them: the launched version runs from a jar of its own name, linked to its parent's verified
// jar, made once, and made again when that jar changes.
TEST_F(LoaderLaunch, TheBootstrapIgnoresTheClientJarOfTheLaunchedVersion) {
    const fs::path source = version_jar(fixture_.parent_id);
    for (const ForgeFixture* loader : {&neoforge_, &forge_}) {
        SCOPED_TRACE(loader->name);
        const std::string id = loader_instance(loader->loader, loader->loader_version, 0);
        ASSERT_FALSE(id.empty());
        const LaunchEvents first = launch(id);
        EXPECT_EQ(first.exited, exited(id, 0, std::nullopt, false, true))
            << fmt::format("{}", fmt::join(first.messages(), "\n"));
        const fs::path own = version_jar(loader->version_id);
        EXPECT_EQ(test_kit::sha1_hex(contents(own)), test_kit::sha1_hex(game_jar_));
        EXPECT_TRUE(fs::equivalent(own, source));
        const GameOutput output = game_output(id);
        EXPECT_EQ(output.jvm,
                  jvm_args("512", "256", extra_jvm(0), loader->version_id,
                           loader_jvm(loader->jvm, loader->libraries, loader->version_id)));

        // Installed: the next launch finds the jar as it is and makes nothing.
        const std::vector<std::string> folder = entries(own.parent_path());
        const auto changed = status_change(own);
        EXPECT_EQ(launch(id).exited, exited(id, 0, std::nullopt, false, true));
        EXPECT_EQ(status_change(own), changed);
        EXPECT_EQ(entries(own.parent_path()), folder);
    }

    // A new client for the game version: its jar is fetched and the loader's linked to it anew.
    const std::string changed_jar = with_comment(game_jar_, "another build");
    fixture_ = make_version_fixture(server_.base(), {.child_id = kLoaderGameVersion,
                                                     .parent_id = "1.20.1-base",
                                                     .objects = 40,
                                                     .client_jar = changed_jar});
    serve(extra_, services_);
    // The server's manifest keeps its ETag: the cached copy goes, so the new one is read.
    fs::remove_all(root_ / "cache" / "VexoraLauncher" / "download-cache");
    const std::string id = loader_instance(forge_.loader, forge_.loader_version, 0);
    EXPECT_EQ(launch(id).exited, exited(id, 0, std::nullopt, false, true));
    const fs::path own = version_jar(forge_.version_id);
    EXPECT_EQ(test_kit::sha1_hex(contents(source)), test_kit::sha1_hex(changed_jar));
    EXPECT_EQ(test_kit::sha1_hex(contents(own)), test_kit::sha1_hex(changed_jar));
    EXPECT_TRUE(fs::equivalent(own, source));
}

TEST_F(LoaderLaunch, NeoForgeInstallerThatDoesNotMatchItsPublishedSha1IsNeitherOpenedNorRun) {
    extra_[neoforge_.sha1_path] = test_kit::sha1_hex("another installer") + "\n";
    serve(extra_, services_);
    const std::string id = loader_instance("neoforge", neoforge_.loader_version, 4);
    ASSERT_FALSE(id.empty());

    const LaunchEvents events = launch(id);
    const std::string url = server_.base() + neoforge_.installer_path;
    EXPECT_EQ(events.exited,
              exited(id, std::nullopt,
                     "the launcher process failed: Mojang(Base(Internal { error: \"the installer "
                     "does not match the SHA-1 its repository publishes\", origin: \"" +
                         url + "\" }))",
                     false, false));
    EXPECT_EQ(std::ranges::count(events.names, "launch://started"), 0);
    expect_progress(id, events,
                    {"Installing mod loader", "Fetching NeoForge installer 1.20.1-47.1.100"},
                    false);

    // Nothing after the check: no base game, no library, no data file, no processor, no
    // version JSON.
    EXPECT_EQ(requests(neoforge_.installer_path), 1);
    EXPECT_EQ(requests(neoforge_.sha1_path), 1);
    for (const std::string& path : neoforge_.processor_jar_paths)
        EXPECT_EQ(requests(path), 0) << path;
    EXPECT_EQ(requests(fixture_.client_path), 0);
    EXPECT_FALSE(fs::exists(trail_));
    EXPECT_FALSE(fs::exists(installer_dir() / "data"));
    for (const auto& [path, bytes] : neoforge_.placed)
        EXPECT_FALSE(fs::exists(libraries_dir() / path)) << path;
    EXPECT_FALSE(fs::exists(version_json(neoforge_.version_id)));
}

}  // namespace
}  // namespace e2e
