// Whole installer runs through run_forge_installer: the jar fetched and verified, its profile
// read, the plain game installed, the libraries placed, the processors run and the version
// JSON written last.
#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "installer_fixture.hpp"
#include "mossbell/moj_records/version.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/inflating_zip.hpp"
#include "test_kit/peak_memory.hpp"

namespace mossbell::forge_test {
namespace {

using test_kit::contents;
using test_kit::write_file;

VersionMetadata read_version(const fs::path& file) {
    auto read = deserialize_VersionMetadata_body(contents(file));
    EXPECT_TRUE(read) << file;
    return read ? *read : VersionMetadata{};
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST_F(InstallerRun, ModernProfileInstallsAndRunsItsProcessors) {
    publish(modern_profile());
    Recorder handler;
    MojangInstaller m = installer();
    auto done = run(handler, m, loader());
    ASSERT_TRUE(done) << done.error().debug();

    EXPECT_EQ(handler.loader_numbers(), (std::vector<int>{41, 42, 43, 44, 45, 46, 47, 47, 48}));
    const auto runs = handler.processors();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name.text(), kTool);
    EXPECT_EQ(runs[0].task, "RECORD");
    EXPECT_EQ(runs[1].task, std::nullopt);
    // The plain game went through the same handler.
    EXPECT_GT(handler.events.size(), handler.loader_numbers().size());
    EXPECT_EQ(std::get<MojangVersion::Name>(m.version.value).id, "1.0");

    const fs::path libs = fs::canonical(libraries());
    const fs::path patched = libs / "net/neoforged/neoforge/21.1.77/neoforge-21.1.77-client.jar";
    EXPECT_EQ(
        recorded("args"),
        (std::vector<std::string>{
            "client", "--side=client", "{SIDE}", "{SIDE}", "1.0-x",
            shared("versions/1.0/1.0.jar").string(), (installer_dir() / "installer.jar").string(),
            libs.string(), (installer_dir() / "data/client.txt").string(), patched.string(),
            "a literal", "{ROOT}", "{BAD}",
            (libs / "net/minecraft/client/1.0/client-1.0-slim.jar").string(), "ends\\"}));
    EXPECT_EQ(contents(patched), kMappings);

    EXPECT_EQ(contents(libs / "test/forge/tool/1.0/tool-1.0.jar"), tool_jar_);
    EXPECT_EQ(contents(libs / "test/forge/helper/1.0/helper-1.0.jar"), helper_jar_);
    EXPECT_EQ(contents(libs / "test/forge/plain/1.0/plain-1.0.jar"), kPlain);
    EXPECT_EQ(contents(libs / "net/neoforged/neoforge/21.1.77/neoforge-21.1.77-universal.jar"),
              "universal jar");
    EXPECT_EQ(contents(installer_dir() / "data/client.txt"), kMappings);
    EXPECT_FALSE(fs::exists(installer_dir() / "data/server.txt"));
    for (const fs::path& dir : {installer_dir(), installer_dir().parent_path(),
                                installer_dir().parent_path().parent_path()})
        EXPECT_EQ(mode_of(dir), 0700u) << dir;

    const VersionMetadata written = read_version(version_json());
    EXPECT_EQ(written.id, kVersionId);
    EXPECT_EQ(written.inherits_from, "1.0");
    EXPECT_EQ(written.main_class, "net.neoforged.Main");

    // A second run fetches the jar again, re-extracts and re-runs, and downloads nothing else.
    Recorder again;
    fs::remove(record_file("args"));
    ASSERT_TRUE(run(again)) << "second run";
    EXPECT_EQ(repo_.count(kInstallerPath), 2);
    EXPECT_EQ(repo_.count(kToolPath), 1);
    EXPECT_EQ(repo_.count(kPlainPath), 1);
    EXPECT_TRUE(fs::exists(record_file("args")));
}

TEST_F(InstallerRun, LegacyProfileEmbedsItsVersionAndCarriesTheLoader) {
    for (const bool inherits : {false, true}) {
        SCOPED_TRACE(inherits);
        Json version = {
            {"id", "1.0-forge-10.0"},
            {"mainClass", "net.minecraft.launchwrapper.Launch"},
            {"libraries",
             Json::array({Json{{"name", "net.minecraftforge:forge:1.0-10.0"}},
                          Json{{"name", "org.other:lib:2"}, {"url", "https://libs.example/"}}})}};
        if (inherits) version["inheritsFrom"] = "1.0-base";
        const Json profile = {{"install",
                               {{"path", "net.minecraftforge:forge:1.0-10.0"},
                                {"filePath", "forge-1.0-10.0-universal.jar"}}},
                              {"versionInfo", version}};
        publish_entries({{"install_profile.json", profile.dump()},
                         {"forge-1.0-10.0-universal.jar", "legacy universal"}});
        ResolvedForgeLoader l = loader();
        l.legacy_profile = true;
        Recorder handler;
        MojangInstaller m = installer();
        auto done = run(handler, m, l);
        ASSERT_TRUE(done) << done.error().debug();

        EXPECT_EQ(handler.loader_numbers(), (std::vector<int>{41, 42, 43, 44, 48}));
        EXPECT_EQ(contents(libraries() / "net/minecraftforge/forge/1.0-10.0/forge-1.0-10.0.jar"),
                  "legacy universal");
        const VersionMetadata written = read_version(version_json());
        EXPECT_EQ(written.id, kVersionId);
        EXPECT_EQ(written.inherits_from, inherits ? "1.0-base" : "1.0");
        ASSERT_EQ(written.libraries.size(), 2u);
        EXPECT_EQ(written.libraries[0].url, repo_.base() + "/libraries/");
        EXPECT_EQ(written.libraries[1].url, "https://libs.example/");
    }
}

// The jar is used only once the digest its repository publishes matched: otherwise the run
// ends before anything is extracted, installed or run.
TEST_F(InstallerRun, InstallerFetchFailures) {
    const std::string url = repo_.base() + kInstallerPath;
    const std::string sha1_path = std::string(kInstallerPath) + ".sha1";
    struct Case {
        const char* name;
        std::function<void()> serve;
        std::function<void(const ForgeError&)> check;
        std::vector<int> events;
    };
    const Case cases[] = {
        {"404",
         [&] { repo_.remove(kInstallerPath); },
         [](const ForgeError& e) {
             EXPECT_EQ(e.debug(), R"(InstallerNotFound { version: "21.1.77" })");
         },
         {41, 42}},
        {"500",
         [&] { repo_.fail(kInstallerPath, 500); },
         [](const ForgeError& e) {
             EXPECT_TRUE(
                 e.debug().starts_with("Mojang(Base(Download { batch: BatchResult { errors: 1"))
                 << e.debug();
         },
         {41, 42}},
        {"no digest",
         [&] { repo_.remove(sha1_path); },
         [&](const ForgeError& e) {
             EXPECT_TRUE(
                 is_internal(e, "the repository publishes no SHA-1 for this installer", url));
         },
         {41, 42}},
        {"unreadable digest",
         [&] { repo_.put(sha1_path, "not a digest"); },
         [&](const ForgeError& e) {
             EXPECT_TRUE(
                 is_internal(e, "the repository publishes no SHA-1 for this installer", url));
         },
         {41, 42}},
        {"other digest",
         [&] { repo_.put(sha1_path, test_kit::sha1_hex("another jar")); },
         [&](const ForgeError& e) {
             EXPECT_TRUE(is_internal(
                 e, "the installer does not match the SHA-1 its repository publishes", url));
         },
         {41, 42}},
        {"not a zip",
         [&] {
             repo_.put(kInstallerPath, "not a zip at all");
             repo_.put(sha1_path, test_kit::sha1_hex("not a zip at all"));
         },
         [&](const ForgeError& e) {
             EXPECT_TRUE(is_internal(e, "", (installer_dir() / "installer.jar").string()));
         },
         {41, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish(modern_profile());
        c.serve();
        Recorder handler;
        auto done = run(handler);
        ASSERT_FALSE(done);
        c.check(done.error());
        EXPECT_EQ(handler.loader_numbers(), c.events);
        EXPECT_FALSE(fs::exists(installer_dir() / "data"));
        EXPECT_FALSE(fs::exists(shared("versions/1.0")));
        EXPECT_FALSE(fs::exists(record_file("args")));
        EXPECT_FALSE(fs::exists(version_json()));
    }
}

// Each bad profile ends the run at its step, naming the JSON path where reading failed, and
// no version JSON is written.
TEST_F(InstallerRun, BadProfilesEndTheRunWhereTheyFail) {
    const std::string jar = (installer_dir() / "installer.jar").string();
    using Entries = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::function<void(Json&, Entries&)> change;
        std::function<void(const ForgeError&)> check;
        bool libraries_placed;  // the step that failed comes after the libraries
    };
    auto is = [](std::string want) {
        return [want](const ForgeError& e) { EXPECT_EQ(e.debug(), want); };
    };
    auto internal = [](std::string text, std::string origin) {
        return [text, origin](const ForgeError& e) { EXPECT_TRUE(is_internal(e, text, origin)); };
    };
    const Case cases[] = {
        {"minecraft differs", [](Json& p, Entries&) { p["minecraft"] = "1.0-base"; },
         is("InstallerProfileIncoherent"), false},
        {"no profile", [](Json&, Entries& e) { e.erase("install_profile.json"); },
         is("InstallerProfileNotFound"), false},
        {"profile does not read",
         [](Json& p, Entries&) { p["processors"][1]["sides"] = {"sideways"}; },
         internal("processors[1].sides[0]", "entry: install_profile.json, from: " + jar), false},
        {"no version JSON", [](Json& p, Entries&) { p["json"] = "/other.json"; },
         is("InstallerVersionMetadataNotFound"), false},
        {"version JSON does not read",
         [](Json&, Entries& e) {
             e["version.json"] = R"({"id": "x", "libraries": [{"name": 5}]})";
         },
         internal("libraries[0].name", "entry: version.json, from: " + jar), false},
        {"artifact path /x",
         [](Json& p, Entries&) { p["libraries"][2]["downloads"]["artifact"]["path"] = "/x"; },
         internal("path is not relative or contains unsafe components", "/x"), false},
        {"carried library missing",
         [](Json&, Entries& e) { e.erase("maven/test/forge/helper/1.0/helper-1.0.jar"); },
         is(R"(InstallerFileNotFound { entry: "maven/test/forge/helper/1.0/helper-1.0.jar" })"),
         false},
        {"library download fails",
         [this](Json& p, Entries&) {
             p["libraries"][2]["downloads"]["artifact"]["url"] = repo_.base() + "/repo/missing.jar";
         },
         [](const ForgeError& e) {
             EXPECT_TRUE(e.debug().starts_with("Mojang(Base(Download")) << e.debug();
         },
         false},
        {"data ../x", [](Json& p, Entries&) { p["data"]["MAPPINGS"]["client"] = "../x"; },
         internal("path is not relative or contains unsafe components", "../x"), true},
        {"data entry missing",
         [](Json& p, Entries&) { p["data"]["MAPPINGS"]["client"] = "/data/gone.txt"; },
         is(R"(InstallerFileNotFound { entry: "data/gone.txt" })"), true},
        {"processor not a library",
         [](Json& p, Entries&) { p["processors"][0]["jar"] = "test.forge:unknown:1.0"; },
         is(R"(InstallerProcessorNotFound { name: Gav("test.forge:unknown:1.0") })"), true},
        {"jar without Main-Class", [](Json& p, Entries&) { p["processors"][0]["jar"] = kHelper; },
         is(R"(InstallerProcessorMainClassNotFound { name: Gav("test.forge:helper:1.0") })"), true},
        {"class path not a library",
         [](Json& p, Entries&) { p["processors"][0]["classpath"] = {"test.forge:gone:2"}; },
         is(R"(InstallerProcessDependencyNotFound { name: Gav("test.forge:tool:1.0"), dependency: Gav("test.forge:gone:2") })"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(libraries() / "test");
        fs::remove_all(libraries() / "net");
        Json profile = modern_profile();
        Entries entries = installer_entries(profile);
        c.change(profile, entries);
        if (entries.contains("install_profile.json"))
            entries["install_profile.json"] = profile.dump();
        publish_entries(entries);
        Recorder handler;
        auto done = run(handler);
        ASSERT_FALSE(done);
        c.check(done.error());
        EXPECT_FALSE(fs::exists(version_json()));
        EXPECT_FALSE(fs::exists(record_file("args")));
        EXPECT_EQ(handler.processors().size(), 0u);
        EXPECT_EQ(fs::exists(libraries() / "test/forge/plain/1.0/plain-1.0.jar"),
                  c.libraries_placed);
    }
}

// An installer of 2 MB whose profile is a document followed by 2 GiB of spaces, its digest
// published beside it: the profile is refused at the document bound, at the cost of the bound
// beyond an installer whose profile is the document alone.
TEST_F(InstallerRun, AProfilePastTheDocumentBoundIsRefusedThere) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    const std::string jar = (installer_dir() / "installer.jar").string();
    const auto run_with_profile = [&](std::uint64_t size) {
        const fs::path file = root_ / "made-installer.jar";
        const test_kit::MadeEntry entries[] = {{"install_profile.json", "{}", size},
                                               {"version.json", "{}"}};
        test_kit::write_zip_file(file, entries);
        const std::string bytes = contents(file);
        EXPECT_LT(bytes.size(), 4 * kMiB);
        repo_.put(kInstallerPath, bytes);
        repo_.put(std::string(kInstallerPath) + ".sha1", test_kit::sha1_hex(bytes));
        std::optional<ForgeError> error;
        // A profile read whole ends the program here rather than filling the machine.
        const std::uint64_t peak = test_kit::resident_peak_of(
            [&] {
                Recorder handler;
                if (auto done = run(handler); !done) error = std::move(done).error();
            },
            512 * kMiB);
        return std::pair{std::move(error), peak};
    };
    const auto [small_error, small_peak] = run_with_profile(0);
    ASSERT_TRUE(small_error);
    const auto [error, peak] = run_with_profile(std::uint64_t{2} << 30);
    ASSERT_TRUE(error);
    EXPECT_TRUE(is_internal(*error, "the entry exceeds the limit of 16777216 bytes",
                            "entry: install_profile.json, from: " + jar));
    EXPECT_LT(peak, small_peak + 64 * kMiB) << peak / kMiB << " MiB";
}

TEST_F(InstallerRun, LibrariesArePlacedOnceAndCarriedOnesAlwaysExtracted) {
    Json profile = modern_profile();
    // A second listing of the plain library elsewhere: the first one decides.
    profile["libraries"].push_back(
        library("test.forge:plain:1.0", "elsewhere/plain.jar", repo_.base() + kPlainPath, kPlain));
    publish(profile);
    const fs::path helper = libraries() / "test/forge/helper/1.0/helper-1.0.jar";
    write_file(helper, std::string(helper_jar_.size(), 'h'));
    Recorder handler;
    auto done = run(handler);
    ASSERT_TRUE(done) << done.error().debug();
    EXPECT_EQ(contents(helper), helper_jar_);
    EXPECT_FALSE(fs::exists(libraries() / "elsewhere"));
    EXPECT_EQ(repo_.count(kPlainPath), 1);
}

// A library that is only used by the game keeps the configured rule; a processor's own jar
// is held to its SHA-1 always, so a planted one of the right size is replaced before it runs.
TEST_F(InstallerRun, StrictLibraryChecksAndProcessorInputs) {
    publish(modern_profile());
    const fs::path plain = libraries() / "test/forge/plain/1.0/plain-1.0.jar";
    const fs::path tool = libraries() / "test/forge/tool/1.0/tool-1.0.jar";
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict);
        const std::string planted(std::string_view(kPlain).size(), 'p');
        write_file(plain, planted);
        write_file(tool, std::string(tool_jar_.size(), 't'));
        fs::remove(record_file("args"));
        const int plain_before = repo_.count(kPlainPath);
        const int tool_before = repo_.count(kToolPath);
        Recorder handler;
        MojangInstaller m = installer();
        m.strict_libraries_check = strict;
        auto done = run(handler, m, loader());
        ASSERT_TRUE(done) << done.error().debug();
        EXPECT_EQ(contents(tool), tool_jar_);
        EXPECT_EQ(repo_.count(kToolPath), tool_before + 1);
        EXPECT_TRUE(fs::exists(record_file("args")));
        EXPECT_EQ(contents(plain), strict ? std::string(kPlain) : planted);
        EXPECT_EQ(repo_.count(kPlainPath), plain_before + (strict ? 1 : 0));
    }
}

TEST_F(InstallerRun, JsonEntryWithoutTheSlashReadsTheSameEntry) {
    Json profile = modern_profile();
    profile["json"] = "version.json";
    profile["processors"] = Json::array();
    publish(profile);
    Recorder handler;
    auto done = run(handler);
    ASSERT_TRUE(done) << done.error().debug();
    EXPECT_EQ(read_version(version_json()).main_class, "net.neoforged.Main");
}

}  // namespace
}  // namespace mossbell::forge_test
