/*
 * Checks how version metadata, installer settings and the inputs of one launch become the game's
 * command line. parse, offline_installer and inputs give a fixed baseline, and a test changes the
 * fields it is about, so an expected value can be traced back to them. The tests go from filling a
 * single template, through the older one-line arguments and the newer lists with rules, to chains
 * of versions that are merged before the command is built. A change to the baseline values shows
 * up in the expectations of several tests.
 */
#include "mossbell/moj/command_line.hpp"

#include <gtest/gtest.h>

#include "mossbell/moj/hierarchy.hpp"

namespace mossbell {
namespace {

using Args = std::vector<std::string>;

VersionMetadata parse(std::string_view text) {
    auto r = deserialize_VersionMetadata_body(text);
    // The message is evaluated just when the expectation fails, so error() is not called on a good
    // result. The test then goes on with empty metadata instead of reading a missing value.
    EXPECT_TRUE(r) << r.error().to_string();
    return r ? *r : VersionMetadata{};
}

// A player who is not signed in: no access token, no account type and no window size are set. That
// is why the session, token and user type come out as empty arguments below. The host is fixed so
// that rules and separators do not depend on the machine running the tests.
BaseInstaller offline_installer() {
    BaseInstaller b;
    b.versions_dir = "/d/shared/versions";
    b.assets_dir = "/d/shared/assets";
    b.libraries_dir = "/d/shared/libraries";
    b.bin_dir = "/d/shared/bin";
    b.game_dir = "/d/instances/i/minecraft";
    b.launcher_name = "VexoraLauncher";
    b.launcher_version = "0.9.2";
    b.auth_username = "Player";
    b.auth_uuid = *uuid::parse("0f2b8a6c-1d2e-3f40-8a5b-6c7d8e9fa0b1");
    b.host = platform::linux_identity("x86_64", "6.1.0");
    return b;
}

CommandInputs inputs() {
    CommandInputs in;
    in.version_id = "1.0";
    // "/l/a.jar" is listed twice on purpose: the expected class paths hold it once, at its first
    // position.
    in.class_path = {"/l/a.jar", "/l/b.jar", "/l/a.jar", "/v/1.0.jar"};
    in.natives_dir = "/d/shared/bin/1.0";
    in.assets_index_name = "idx";
    in.game_assets = "/d/shared/assets";
    in.java = "/usr/bin/java";
    return in;
}

TEST(FillTemplate, ReplacesKnownNamesOnce) {
    // "empty" is a known name with an empty value and must vanish from the text, whereas an
    // unknown name stays as written. The last two cases hold text that only resembles a
    // placeholder: an unclosed brace, a lone dollar and an empty name all pass through unchanged.
    const TemplateValues values{{"a", "x"}, {"b", "${a}"}, {"empty", ""}};
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"${a}", "x"},
        {"-D${a}=${a}", "-Dx=x"},
        {"${b}", "${a}"},  // a value is not filled again
        {"${unknown} ${a}", "${unknown} x"},
        {"${empty}", ""},
        {"${a", "${a"},
        {"$a {a} ${}", "$a {a} ${}"},
    };
    for (const auto& c : cases) EXPECT_EQ(fill_template(c.text, values), c.want) << c.text;
}

TEST(GameCommand, LegacyArgumentsAreSplitBeforeFilling) {
    BaseInstaller b = offline_installer();
    // Two spaces and something that looks like an option: filling before splitting would turn the
    // name into two arguments and start the demo.
    b.auth_username = "Steve  --demo";
    // The leading and doubled spaces in the template must not produce empty arguments.
    VersionMetadata v = parse(R"({"id":"1.0","type":"old_beta","mainClass":"net.Main",
        "minecraftArguments":"  --username ${auth_player_name}  --session ${auth_session} --uuid ${auth_uuid} --type ${version_type} --keep ${not_a_variable}"})");
    auto c = build_game_command(b, v, inputs());
    ASSERT_TRUE(c) << c.error().debug();
    // The empty string after "--session" is an argument in its own right; dropping it would make
    // "--uuid" the session's value. The uuid is written without its dashes.
    EXPECT_EQ(c->game_args, (Args{"--username", "Steve  --demo", "--session", "", "--uuid",
                                  "0f2b8a6c1d2e3f408a5b6c7d8e9fa0b1", "--type", "old_beta",
                                  "--keep", "${not_a_variable}"}));
    // Without JVM templates: the library path and the class path, duplicates dropped.
    EXPECT_EQ(c->jvm_args, (Args{"-Djava.library.path=/d/shared/bin/1.0", "-cp",
                                 "/l/a.jar:/l/b.jar:/v/1.0.jar"}));
    EXPECT_EQ(c->main_class, "net.Main");
    EXPECT_EQ(c->java, "/usr/bin/java");
    EXPECT_EQ(c->working_dir, "/d/instances/i/minecraft");

    // The one-line form has no rule to ask for a window size, so the builder appends the four
    // arguments itself once a resolution is set.
    b.resolution = Resolution{854, 480};
    c = build_game_command(b, v, inputs());
    ASSERT_TRUE(c);
    EXPECT_EQ(Args(c->game_args.end() - 4, c->game_args.end()),
              (Args{"--width", "854", "--height", "480"}));
}

TEST(GameCommand, ModernArgumentsFollowRulesAndFeatures) {
    // Covers a value given as a list and as a single string, under rules on features and on the
    // system. The demo and quick play entries must stay out in both halves of the test, since
    // neither feature is turned on.
    VersionMetadata v = parse(R"({"id":"1.0","type":"release","mainClass":"net.Main",
        "arguments":{
          "game":["--name","${auth_player_name}",
                  {"rules":[{"action":"allow","features":{"has_custom_resolution":true}}],
                   "value":["--width","${resolution_width}","--height","${resolution_height}"]},
                  {"rules":[{"action":"allow","features":{"is_demo_user":true}}],"value":"--demo"},
                  {"rules":[{"action":"allow","features":{"is_quick_play_singleplayer":true}}],"value":"--quickPlaySingleplayer"},
                  "--session","${auth_session}","--type","${user_type}"],
          "jvm":[{"rules":[{"action":"allow","os":{"name":"windows"}}],"value":"-Dwin"},
                 {"rules":[{"action":"allow","os":{"name":"linux"}}],"value":["-Dlinux","-Dsep=${classpath_separator}"]},
                 "-cp","${classpath}"]}})");
    CommandInputs in = inputs();
    // Expected as the last JVM argument, after those from the templates.
    in.logging_argument = "-Dlog4j.configurationFile=/d/shared/assets/log_configs/c.xml";
    BaseInstaller b = offline_installer();
    auto c = build_game_command(b, v, in);
    ASSERT_TRUE(c) << c.error().debug();
    // With no resolution, the ruled entry disappears whole, its option names included. The plain
    // "--session" and "--type" keep their empty values.
    EXPECT_EQ(c->game_args, (Args{"--name", "Player", "--session", "", "--type", ""}));
    EXPECT_EQ(c->jvm_args, (Args{"-Dlinux", "-Dsep=:", "-cp", "/l/a.jar:/l/b.jar:/v/1.0.jar",
                                 "-Dlog4j.configurationFile=/d/shared/assets/log_configs/c.xml"}));

    // A signed-in player with a window size, on a host that joins class paths with ';'.
    b.resolution = Resolution{1280, 720};
    b.auth_access_token = "tok";
    b.auth_type = "msa";
    // Changes the system name for the rules and, separately, the separator used in class paths.
    b.host.os_name = "windows";
    b.host.classpath_separator = ';';
    c = build_game_command(b, v, in);
    ASSERT_TRUE(c);
    // The session joins the token and the undashed uuid as "token:tok:" followed by the uuid.
    EXPECT_EQ(c->game_args,
              (Args{"--name", "Player", "--width", "1280", "--height", "720", "--session",
                    "token:tok:0f2b8a6c1d2e3f408a5b6c7d8e9fa0b1", "--type", "msa"}));
    EXPECT_EQ(c->jvm_args[0], "-Dwin");
    // Index 2 because Windows gets one argument from the rules, "-Dwin", and then "-cp"; on Linux
    // the two ruled arguments put the class path at index 3.
    EXPECT_EQ(c->jvm_args[2], "/l/a.jar;/l/b.jar;/v/1.0.jar");
}

TEST(GameCommand, TemplateValuesNameTheFolders) {
    BaseInstaller b = offline_installer();
    TemplateValues v = template_values(b, parse(R"({"id":"1.0","type":"snapshot"})"), inputs());
    EXPECT_EQ(v.at("game_directory"), "/d/instances/i/minecraft");
    EXPECT_EQ(v.at("assets_root"), "/d/shared/assets");
    EXPECT_EQ(v.at("assets_index_name"), "idx");
    EXPECT_EQ(v.at("library_directory"), "/d/shared/libraries");
    EXPECT_EQ(v.at("version_type"), "snapshot");
    EXPECT_EQ(v.at("user_properties"), "{}");
    EXPECT_EQ(v.at("launcher_name"), "VexoraLauncher");
    // The name must be absent rather than empty: fill_template leaves unknown names standing but
    // replaces empty ones with nothing.
    EXPECT_FALSE(v.contains("resolution_width"));
}

// A chain given child first, merged and built as the install does: a loader's lists over a base
// with the older one-line arguments add to that base's arguments.
TEST(GameCommand, ChainsMixingBothArgumentFormsKeepTheLegacyBase) {
    const std::string legacy =
        R"({"id":"1.12.2","type":"release","mainClass":"net.minecraft.client.main.Main",
        "minecraftArguments":"--username ${auth_player_name} --version ${version_name} --gameDir ${game_directory} --accessToken ${auth_access_token}"})";
    const std::string modern =
        R"({"id":"1.20.1","type":"release","mainClass":"net.minecraft.client.main.Main",
        "arguments":{"game":["--username","${auth_player_name}","--version","${version_name}"],
                     "jvm":["-Djava.library.path=${natives_directory}","-cp","${classpath}"]}})";
    // The arguments a version gets without JVM lists of its own. The modern base's templates fill
    // to the same three, so the last case can expect this list too.
    const Args legacy_jvm = {"-Djava.library.path=/d/shared/bin/1.0", "-cp",
                             "/l/a.jar:/l/b.jar:/v/1.0.jar"};
    // "--version" is followed by "1.0", the version being launched, although the text comes from
    // 1.12.2.
    const Args legacy_game = {"--username",    "Player",    "--version",
                              "1.0",           "--gameDir", "/d/instances/i/minecraft",
                              "--accessToken", ""};
    // With three versions, the middle one's minecraftArguments replace the base's whole:
    // "--gameDir" and "--accessToken" are gone, and the child's "--extra" follows. The last case
    // is the reverse, where the base already has lists and the child's one-line form adds nothing.
    const struct {
        const char* name;
        std::vector<std::string> chain;  // child first
        Args jvm;
        Args game;
    } cases[] = {
        {"legacy base, child with an empty game list",
         {R"({"id":"1.0","inheritsFrom":"1.12.2","mainClass":"net.fabricmc.loader.Knot","arguments":{"game":[]}})",
          legacy},
         legacy_jvm,
         legacy_game},
        {"legacy base, child adding both lists",
         {R"({"id":"1.0","inheritsFrom":"1.12.2","mainClass":"net.fabricmc.loader.Knot",
              "arguments":{"game":["--tweakClass","a.B"],"jvm":["-Dloader=${version_name}"]}})",
          legacy},
         [&] {
             Args a = legacy_jvm;
             // The child's argument comes after the default ones and is filled like any template,
             // so "${version_name}" becomes "1.0".
             a.push_back("-Dloader=1.0");
             return a;
         }(),
         [&] {
             Args a = legacy_game;
             a.insert(a.end(), {"--tweakClass", "a.B"});
             return a;
         }()},
        {"the nearest minecraftArguments of three",
         {R"({"id":"1.0","inheritsFrom":"mid","arguments":{"game":["--extra"]}})",
          R"({"id":"mid","inheritsFrom":"1.12.2","minecraftArguments":"--username ${auth_player_name} --tweakClass x.Y"})",
          legacy},
         legacy_jvm,
         {"--username", "Player", "--tweakClass", "x.Y", "--extra"}},
        {"legacy only",
         {R"({"id":"1.0","inheritsFrom":"1.12.2","mainClass":"net.minecraft.launchwrapper.Launch"})",
          legacy},
         legacy_jvm,
         legacy_game},
        {"modern only, child adding to the lists",
         {R"({"id":"1.0","inheritsFrom":"1.20.1","arguments":{"game":["--fml"],"jvm":["-Dx"]}})",
          modern},
         {"-Djava.library.path=/d/shared/bin/1.0", "-cp", "/l/a.jar:/l/b.jar:/v/1.0.jar", "-Dx"},
         {"--username", "Player", "--version", "1.0", "--fml"}},
        {"modern base under a child with minecraftArguments: the lists stand",
         {R"({"id":"1.0","inheritsFrom":"1.20.1","minecraftArguments":"--ignored"})", modern},
         legacy_jvm,
         {"--username", "Player", "--version", "1.0"}},
    };
    for (const auto& c : cases) {
        std::vector<HierarchyVersion> chain;
        for (const std::string& text : c.chain) {
            VersionMetadata v = parse(text);
            // A braced list is evaluated from left to right, so v.id comes before the move of v.
            chain.push_back({v.id, std::move(v)});
        }
        const MergedVersion merged = merge_hierarchy(chain);
        CommandInputs in = inputs();
        // The merge reports the legacy base apart from the metadata, and it has to be carried into
        // the inputs by hand for the builder to see it.
        in.legacy_base = merged.legacy_base;
        auto command = build_game_command(offline_installer(), merged.metadata, in);
        // A failed assertion leaves the whole test and skips the remaining cases, while the
        // expectations below it let the loop go on; the case name tells which one failed.
        ASSERT_TRUE(command) << c.name << ": " << command.error().debug();
        EXPECT_EQ(command->jvm_args, c.jvm) << c.name;
        EXPECT_EQ(command->game_args, c.game) << c.name;
    }
}

TEST(GameCommand, MainClassIsRequired) {
    // Metadata with an id alone parses, so the missing main class is reported by the builder.
    auto c = build_game_command(offline_installer(), parse(R"({"id":"1.0"})"), inputs());
    ASSERT_FALSE(c);
    EXPECT_EQ(c.error().debug(), "MainClassNotFound");
}

}  // namespace
}  // namespace mossbell
