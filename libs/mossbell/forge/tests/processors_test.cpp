// The processor phase: argument substitution and the manifest's Main-Class as tables, and real
// processors (the compiled stand-ins) run through run_forge_installer.
#include "mossbell/forge/processors.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>

#include "installer_fixture.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/inflating_zip.hpp"

namespace mossbell::forge_test {
namespace {

using test_kit::contents;
using test_kit::write_file;

TEST(SubstituteProcessorArg, Examples) {
    const fs::path libs = "/l";
    ProcessorVariables variables{
        {"SIDE", std::string("client")},
        {"MINECRAFT_VERSION", std::string("1.20.1")},
        {"MINECRAFT_JAR", fs::path("/v/1.20.1/1.20.1.jar")},
        {"PATCHED", *parse_Gav("net.neoforged:neoforge:21.1.77:client")},
    };
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"{SIDE}", "client"},
        {"--side={SIDE}", "--side=client"},
        {"'{SIDE}'", "{SIDE}"},
        {"\\{SIDE}", "{SIDE}"},
        {"x{ROOT}", std::nullopt},
        {"{MINECRAFT_VERSION}-x", "1.20.1-x"},
        {"{}", std::nullopt},
        {"abc{", "abc"},
        // Beyond the examples: the other value kinds, escapes, open quotes and brackets.
        {"{MINECRAFT_JAR}", "/v/1.20.1/1.20.1.jar"},
        {"{PATCHED}", "/l/net/neoforged/neoforge/21.1.77/neoforge-21.1.77-client.jar"},
        {"[net.minecraft:client:1.20.1:slim]",
         "/l/net/minecraft/client/1.20.1/client-1.20.1-slim.jar"},
        {"[not a coordinate]", std::nullopt},
        {"[", "["},
        {"a}b", "a}b"},
        {"end\\", std::nullopt},
        {"a\\\\b", "a\\b"},
        {"{SI\\}DE}", std::nullopt},
        {"'it''s'", "its"},
        {"'open", ""},
        {"'{'{SIDE}", "{client"},
        {"", ""},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(substitute_processor_arg(text, variables, libs), want) << text;
}

TEST(ReadJarMainClass, ManifestLines) {
    test_kit::TempDir dir;
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Manifest-Version: 1.0\nMain-Class: a.b.Main   \r\n", "a.b.Main"},
        {"Main-Class:a.b.Main\n", std::nullopt},
        {"main-class: a.b.Main\n", std::nullopt},
        {"Manifest-Version: 1.0\r\nMain-Class: a.b\r\n .Main\r\n", "a.b"},
        {"Main-Class: \n", ""},
        {"Main-Class: last", "last"},
        {"X-Bad: \xff\nMain-Class: a.b.Main\n", std::nullopt},
        {"Manifest-Version: 1.0\n", std::nullopt},
    };
    int n = 0;
    for (const auto& [manifest, want] : cases) {
        const fs::path jar = dir.path() / fmt::format("{}.jar", n++);
        write_file(jar, test_kit::zip(std::map<std::string, std::string>{
                            {"META-INF/MANIFEST.MF", manifest}, {"a/b/Main.class", "x"}}));
        auto main_class = read_jar_main_class(jar);
        ASSERT_TRUE(main_class) << main_class.error().debug();
        EXPECT_EQ(*main_class, want) << manifest;
    }

    const fs::path bare = dir.path() / "bare.jar";
    write_file(bare, test_kit::zip(std::map<std::string, std::string>{{"a/Main.class", "x"}}));
    auto none = read_jar_main_class(bare);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, std::nullopt);

    for (const char* name : {"not-a-zip.jar", "missing.jar"}) {
        const fs::path jar = dir.path() / name;
        if (std::string_view(name) == "not-a-zip.jar") write_file(jar, "plain text");
        auto main_class = read_jar_main_class(jar);
        ASSERT_FALSE(main_class) << name;
        EXPECT_TRUE(is_internal(main_class.error(), "", jar.string()));
    }

    // A manifest of a few kilobytes that inflates past the document bound stops there.
    const fs::path endless = dir.path() / "endless.jar";
    const test_kit::MadeEntry entries[] = {
        {"META-INF/MANIFEST.MF", "Main-Class: a.b.Main\n", (std::uint64_t{16} << 20) + 1}};
    test_kit::write_zip_file(endless, entries);
    auto main_class = read_jar_main_class(endless);
    ASSERT_FALSE(main_class);
    EXPECT_TRUE(is_internal(main_class.error(), "the entry exceeds the limit of 16777216 bytes",
                            "entry: META-INF/MANIFEST.MF, from: " + endless.string()));
}

TEST_F(InstallerRun, SidesChooseWhichProcessorsRun) {
    Json profile = modern_profile();
    profile["processors"] = Json::array();
    const std::pair<const char*, Json> sides[] = {
        {"server", Json::array({"server"})},
        {"none", Json::array()},
        {"absent", nullptr},
        {"both", Json::array({"client", "server"})},
    };
    for (const auto& [name, value] : sides) {
        Json p = processor({"record", record_file(name).string(), name});
        if (!value.is_null()) p["sides"] = value;
        profile["processors"].push_back(p);
    }
    publish(profile);
    Recorder handler;
    auto done = run(handler);
    ASSERT_TRUE(done) << done.error().debug();
    EXPECT_FALSE(fs::exists(record_file("server")));
    EXPECT_FALSE(fs::exists(record_file("none")));
    EXPECT_EQ(recorded("absent"), std::vector<std::string>{"absent"});
    EXPECT_EQ(recorded("both"), std::vector<std::string>{"both"});
    EXPECT_EQ(handler.processors().size(), 2u);
}

TEST_F(InstallerRun, OutputChecks) {
    const fs::path patched = fs::canonical(root_) / "shared/libraries" /
                             "net/neoforged/neoforge/21.1.77/neoforge-21.1.77-client.jar";
    const std::string wrong = test_kit::sha1_hex("something else");
    Json profile = modern_profile();
    profile["data"]["MAPPINGS_SHA"]["client"] = "'" + wrong + "'";
    // An output whose value is not a digest is not checked.
    profile["processors"][1]["outputs"]["{MAPPINGS}"] = "'not a digest'";
    publish(profile);

    Recorder handler;
    auto done = run(handler);
    ASSERT_FALSE(done);
    std::string expected_bytes;
    for (std::size_t i = 0; i < wrong.size(); i += 2)
        expected_bytes +=
            (i ? ", " : "") + std::to_string(std::stoi(wrong.substr(i, 2), nullptr, 16));
    EXPECT_EQ(
        done.error().debug(),
        fmt::format(
            R"(InstallerProcessorCorrupted {{ name: Gav("test.forge:tool:1.0"), file: "{}", expected_sha1: [{}] }})",
            patched.string(), expected_bytes));
    EXPECT_FALSE(fs::exists(version_json()));

    ResolvedForgeLoader unchecked = loader();
    unchecked.check_processor_outputs = false;
    MojangInstaller m = installer();
    Recorder again;
    done = run(again, m, unchecked);
    ASSERT_TRUE(done) << done.error().debug();
    EXPECT_TRUE(fs::exists(version_json()));
}

// A failing processor ends the phase: later ones do not run, and its output is in the error.
TEST_F(InstallerRun, FailedProcessorShowsItsStatusAndStreams) {
    Json profile = modern_profile();
    profile["processors"] = Json::array({processor({"exit", "3", "it went wrong", "badly"}),
                                         processor({"record", record_file("after").string()})});
    publish(profile);
    Recorder handler;
    auto done = run(handler);
    ASSERT_FALSE(done);
    EXPECT_EQ(
        done.error().debug(),
        R"(InstallerProcessorFailed { name: Gav("test.forge:tool:1.0"), output: Output { status: ExitStatus(3), stdout: "it went wrong", stderr: "badly" } })");
    EXPECT_FALSE(fs::exists(record_file("after")));
    EXPECT_EQ(handler.processors().size(), 1u);
    EXPECT_FALSE(fs::exists(version_json()));
}

// 2 MiB on each stream, written alternately: read one stream to its end before the other and
// the processor blocks for ever. Both are kept whole; the rendering shows the last 64 KiB.
TEST_F(InstallerRun, LoudProcessorIsDrainedWhole) {
    Json profile = modern_profile();
    profile["processors"] = Json::array({processor({"loud", "5"})});
    publish(profile);
    Recorder handler;
    const auto start = std::chrono::steady_clock::now();
    auto done = run(handler);
    ASSERT_FALSE(done);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    const auto* failed = std::get_if<ForgeError::InstallerProcessorFailed>(&done.error().value);
    ASSERT_NE(failed, nullptr) << done.error().debug();
    EXPECT_EQ(failed->output.status.code, 5);
    EXPECT_EQ(failed->output.stdout_bytes, std::string(2 << 20, 'o'));
    EXPECT_EQ(failed->output.stderr_bytes, std::string(2 << 20, 'o'));
    const std::string shown = "\"..." + std::string(64 << 10, 'o') + "\"";
    EXPECT_EQ(
        done.error().debug(),
        R"(InstallerProcessorFailed { name: Gav("test.forge:tool:1.0"), output: Output { status: ExitStatus(5), stdout: )" +
            shown + ", stderr: " + shown + " } }");
}

// Java on Linux cannot take a ':' inside a class-path entry: the processor never starts.
TEST_F(InstallerRun, ClassPathEntryHoldingTheSeparator) {
    libraries_dir_ = root_ / "shared" / "lib:raries";
    publish(modern_profile());
    Recorder handler;
    auto done = run(handler);
    ASSERT_FALSE(done);
    EXPECT_TRUE(
        is_internal(done.error(), "class-path entry holds the path separator",
                    (fs::canonical(libraries_dir_) / "test/forge/tool/1.0/tool-1.0.jar").string()));
    EXPECT_EQ(handler.processors().size(), 0u);
    EXPECT_FALSE(fs::exists(record_file("args")));
}

}  // namespace
}  // namespace mossbell::forge_test
