// The Forge-family install: choosing the loader version, reading its traits, the completeness
// test of a first install, and whole installs against a fake Maven repository and a small game
// tree on 127.0.0.1.
#include "mossbell/forge/forge_install.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/request_log.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;
using test_kit::write_file;

// Expected values in the tables below are plain text, so an empty optional is spelled "none". One
// string comparison then covers both outcomes, and a failed row prints readable words instead of
// an optional's bytes.
std::string show(const std::optional<std::string>& text) { return text ? *text : "none"; }

// An empty reason means that nothing calls for the installer to run. It prints as "installed" even
// when the outcome being judged is itself a failure, as in FirstInstallFailures, so read it there
// as "no reason found".
std::string show(std::optional<ForgeInstallReason> reason) {
    if (!reason) return "installed";
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a reason is added. A value outside the list falls through to "?", which no table
    // expects, so a test that meets one fails.
    switch (*reason) {
        case ForgeInstallReason::MissingVersion:
            return "MissingVersion";
        case ForgeInstallReason::MissingForgeLibrary:
            return "MissingForgeLibrary";
        case ForgeInstallReason::MissingClientExtra:
            return "MissingClientExtra";
        case ForgeInstallReason::MissingClientSrg:
            return "MissingClientSrg";
        case ForgeInstallReason::MissingPatchedClient:
            return "MissingPatchedClient";
        case ForgeInstallReason::MissingUniversal:
            return "MissingUniversal";
    }
    return "?";
}

// The names are spelled exactly as the enumerators because resolved_text puts them into the lines
// the ResolveForgeLoader tables compare. Changing a spelling here breaks those rows.
std::string show(ForgeClientCheck check) {
    switch (check) {
        case ForgeClientCheck::NoFileTest:
            return "NoFileTest";
        case ForgeClientCheck::ExtraUnderGame:
            return "ExtraUnderGame";
        case ForgeClientCheck::ExtraUnderMcp:
            return "ExtraUnderMcp";
        case ForgeClientCheck::PatchedClient:
            return "PatchedClient";
    }
    return "?";
}

constexpr ForgeLoaderKind kForge = ForgeLoaderKind::Forge;
constexpr ForgeLoaderKind kNeo = ForgeLoaderKind::NeoForge;

// The prefix is what latest_forge_version later matches candidates against. For NeoForge the
// leading "1." is dropped and a missing third number counts as 0, so 1.21 gives "21.0."; 1.20.1 is
// the exception and keeps the Forge form. Game versions such as 26.1 keep their first number and
// are padded to three. Pre-releases and snapshots give no prefix for NeoForge, while Forge accepts
// them with '-' turned into '_'.
TEST(ForgeVersionPrefix, GameVersionsToLoaderLines) {
    // Every prefix ends in its separator. Without the last dot, "20.4" would also match a loader
    // numbered 20.40.1, and without the dash "1.7.10" would match 1.7.100.
    const std::tuple<ForgeLoaderKind, const char*, const char*> cases[] = {
        {kNeo, "1.20.4", "20.4."},
        {kNeo, "1.21", "21.0."},
        {kNeo, "1.21.1.5", "21.1."},  // components after the third are not read
        {kNeo, "1.21.1.5.x", "21.1."},
        {kNeo, "1.21.x", "none"},
        {kNeo, "1.20.1", "1.20.1-"},
        {kNeo, "26.1", "26.1.0."},
        {kNeo, "26.1.2", "26.1.2."},
        {kNeo, "1.21.5-pre1", "none"},
        {kNeo, "1.21.5-rc1", "none"},
        {kNeo, "1.14 Pre-Release 2", "none"},
        {kNeo, "25w14a", "none"},
        {kNeo, "26.1-snapshot-1", "none"},
        {kNeo, "1.", "none"},
        {kNeo, "1.x", "none"},
        {kNeo, "1.21.1-x", "none"},
        {kForge, "1.20.1", "1.20.1-"},
        {kForge, "1.7.10-pre4", "1.7.10_pre4-"},
    };
    for (auto [kind, game, want] : cases)
        EXPECT_EQ(show(forge_version_prefix(kind, game)), want) << game;
}

// Each candidate that starts with the prefix is reduced to a key of up to four numbers, read after
// the prefix and before the next '-'. The greatest key wins and the candidate's full text is
// returned. The rows fit one rule: a later candidate replaces the current best only when its key
// is strictly greater.
TEST(LatestForgeVersion, GreatestKeyUnderThePrefix) {
    using Texts = std::vector<std::string>;
    // Traced for the first row: under "20.4." the remainders are 9, 237 and 80, and 237 is the
    // greatest, although 9 would win as text. 20.5.300 does not carry the prefix and is left out
    // in spite of its larger number. In the row with 65536, one more than sixteen bits hold, that
    // single number makes the whole candidate unreadable, so 47.1.0 wins. A leading '+' is
    // accepted: +48.0.1 counts as 48.0.1.
    const struct {
        Texts candidates;
        const char* prefix;
        // When set, candidates marked -beta or -alpha are dropped before keys are compared. That
        // is why 21.1.3 beats 21.1.9-alpha.1 with the flag and loses without it.
        bool skip_unstable;
        const char* want;
    } cases[] = {
        // By number, not by text.
        {{"20.4.9", "20.4.237", "20.4.80", "20.5.300"}, "20.4.", true, "20.4.237"},
        // A key of all zeros never wins, even alone.
        {{"21.0.0-beta"}, "21.0.", false, "none"},
        // Equal keys: the earliest stays.
        {{"21.1.5-beta", "21.1.5"}, "21.1.", false, "21.1.5-beta"},
        {{"21.1.5-beta", "21.1.5"}, "21.1.", true, "21.1.5"},
        {{"26.1.0.5-beta"}, "26.1.0.", true, "none"},
        {{"26.1.0.5-beta"}, "26.1.0.", false, "26.1.0.5-beta"},
        {{"21.1.9-alpha.1", "21.1.3"}, "21.1.", true, "21.1.3"},
        {{"21.1.9-alpha.1", "21.1.3"}, "21.1.", false, "21.1.9-alpha.1"},
        // Four numbers before the next '-' make the key.
        {{"1.7.10-10.13.4.1558-1.7.10", "1.7.10-10.13.4.1614-1.7.10", "1.7.100-99.0"},
         "1.7.10-",
         false,
         "1.7.10-10.13.4.1614-1.7.10"},
        {{"1.2-1.0.0.0.9", "1.2-1.0.0.0.1", "1.2-0.9"}, "1.2-", false, "1.2-1.0.0.0.9"},
        // Invalid numbers and an empty remainder are skipped.
        {{"1.20.1-47.x.1", "1.20.1-", "1.20.1-47.1.65536", "1.20.1-47.1.0", "1.20.1-+47.0.9"},
         "1.20.1-",
         false,
         "1.20.1-47.1.0"},
        {{"1.20.1-+48.0.1", "1.20.1-47.1.0"}, "1.20.1-", false, "1.20.1-+48.0.1"},
        {{}, "21.1.", false, "none"},
    };
    // One row has no candidates, and front() on an empty vector is undefined, so the failure
    // message tests for that before naming the first one.
    for (const auto& c : cases)
        EXPECT_EQ(show(latest_forge_version(c.candidates, c.prefix, c.skip_unstable)), c.want)
            << c.prefix << " " << (c.candidates.empty() ? "" : c.candidates.front());
}

// A short name is completed from the listed versions: it may be a whole entry, the part before the
// first '-', or the part between the first '-' and the next one. When nothing fits, the name comes
// back unchanged, so the caller gets no signal that the lookup failed.
TEST(FindForgeVersion, ExactThenDashedThenTheNameItself) {
    // The order matters. 47.1.82 stands before 47.1.8, so a lookup that compared only the
    // beginning of the text would answer "47.1.8" with the wrong entry, and "1.20.1" has two
    // entries to choose from and must take the first.
    const std::vector<std::string> listed = {"1.20.1-47.1.82", "1.20.1-47.1.8",
                                             "1.7.10-10.13.4.1614-1.7.10", "x-y-1.6.4",
                                             "14.23.5.2847"};
    // For "1.6.4" the entry x-y-1.6.4 is cut at its first '-', which leaves "y-1.6.4". That
    // differs from the name, so "1.6.4" is returned as given, while "y-1.6.4" does find the entry.
    // "47.1" matches no complete part and is likewise returned as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"47.1.82", "1.20.1-47.1.82"},
        {"47.1.8", "1.20.1-47.1.8"},  // not the longer 47.1.82
        {"1.20.1-47.1.8", "1.20.1-47.1.8"},
        {"1.20.1", "1.20.1-47.1.82"},  // the first starting with "1.20.1-"
        {"10.13.4.1614", "1.7.10-10.13.4.1614-1.7.10"},
        {"1.6.4", "1.6.4"},  // only the first '-' is tried
        {"y-1.6.4", "x-y-1.6.4"},
        {"14.23.5.2847", "14.23.5.2847"},
        {"47.1", "47.1"},
    };
    for (auto [name, want] : cases) EXPECT_EQ(find_forge_version(listed, name), want) << name;
}

// Flattens a resolved loader, or the error's debug text, into one line, so a single table can hold
// successes and failures side by side.
std::string resolved_text(ForgeLoaderKind kind, const char* version) {
    // The two repositories get different addresses so that the last word of the line shows which
    // one was chosen. Names under .test are reserved and do not resolve, so the successful rows
    // also show that resolving a loader needs no answer from a repository.
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.forge_maven = "http://forge.test";
    endpoints.neoforge_maven = "http://neo.test/releases";
    auto loader = resolve_forge_loader(kind, version, endpoints);
    if (!loader) return loader.error().debug();
    // The tables below depend on this order of fields: coordinate, game version, client check,
    // legacy flag, output flag, version id, repository.
    return fmt::format("{} {} {} legacy={} outputs={} {} {}", loader->gav.text(),
                       loader->game_version, show(loader->client_check), loader->legacy_profile,
                       loader->check_processor_outputs, forge_version_id(*loader),
                       loader->repository);
}

TEST(ResolveForgeLoader, ForgeNumbersAndTraits) {
    // The game version is the text before the first '-', with '_' turned back into '-':
    // 1.7.10_pre4-10.12.0.1054 belongs to game 1.7.10-pre4, while coordinate and id keep the
    // underscore. A Forge version with no '-' names no game and is refused, as are a space, a
    // slash or an empty part between dots. An unreadable number alone is not an error; it only
    // leaves the traits off.
    const std::pair<const char*, const char*> cases[] = {
        {"1.12.2-14.23.5.2847",
         "net.minecraftforge:forge:1.12.2-14.23.5.2847 1.12.2 NoFileTest legacy=true outputs=false "
         "forge-1.12.2-14.23.5.2847 http://forge.test"},
        {"1.12.2-14.23.5.2851",
         "net.minecraftforge:forge:1.12.2-14.23.5.2851 1.12.2 NoFileTest legacy=false "
         "outputs=false "
         "forge-1.12.2-14.23.5.2851 http://forge.test"},
        {"1.13.2-25.0.8",
         "net.minecraftforge:forge:1.13.2-25.0.8 1.13.2 NoFileTest legacy=false outputs=false "
         "forge-1.13.2-25.0.8 http://forge.test"},
        {"1.13.2-25.0.9",
         "net.minecraftforge:forge:1.13.2-25.0.9 1.13.2 ExtraUnderGame legacy=false outputs=false "
         "forge-1.13.2-25.0.9 http://forge.test"},
        {"1.14.4-28.1.15",
         "net.minecraftforge:forge:1.14.4-28.1.15 1.14.4 ExtraUnderGame legacy=false outputs=false "
         "forge-1.14.4-28.1.15 http://forge.test"},
        {"1.14.4-28.1.16",
         "net.minecraftforge:forge:1.14.4-28.1.16 1.14.4 ExtraUnderGame legacy=false outputs=true "
         "forge-1.14.4-28.1.16 http://forge.test"},
        {"1.16.1-32.0.19",
         "net.minecraftforge:forge:1.16.1-32.0.19 1.16.1 ExtraUnderGame legacy=false outputs=true "
         "forge-1.16.1-32.0.19 http://forge.test"},
        {"1.16.1-32.0.20",
         "net.minecraftforge:forge:1.16.1-32.0.20 1.16.1 ExtraUnderMcp legacy=false outputs=true "
         "forge-1.16.1-32.0.20 http://forge.test"},
        {"1.16.5-36.2.39",
         "net.minecraftforge:forge:1.16.5-36.2.39 1.16.5 ExtraUnderMcp legacy=false outputs=true "
         "forge-1.16.5-36.2.39 http://forge.test"},
        {"1.20.1-47.1.82",
         "net.minecraftforge:forge:1.20.1-47.1.82 1.20.1 ExtraUnderMcp legacy=false outputs=true "
         "forge-1.20.1-47.1.82 http://forge.test"},
        // Four numbers up to the next '-'; later ones are not read.
        {"1.7.10-10.13.4.1614-1.7.10",
         "net.minecraftforge:forge:1.7.10-10.13.4.1614-1.7.10 1.7.10 NoFileTest legacy=true "
         "outputs=false forge-1.7.10-10.13.4.1614-1.7.10 http://forge.test"},
        {"1.2-30.0.0.0.x",
         "net.minecraftforge:forge:1.2-30.0.0.0.x 1.2 ExtraUnderGame legacy=false outputs=true "
         "forge-1.2-30.0.0.0.x http://forge.test"},
        {"1.7.10_pre4-10.12.0.1054",
         "net.minecraftforge:forge:1.7.10_pre4-10.12.0.1054 1.7.10-pre4 NoFileTest legacy=true "
         "outputs=false forge-1.7.10_pre4-10.12.0.1054 http://forge.test"},
        // No readable number: every trait off.
        {"1.20.1-forge",
         "net.minecraftforge:forge:1.20.1-forge 1.20.1 NoFileTest legacy=false outputs=false "
         "forge-1.20.1-forge http://forge.test"},
        {"1.20.1-47",
         "net.minecraftforge:forge:1.20.1-47 1.20.1 NoFileTest legacy=false outputs=false "
         "forge-1.20.1-47 http://forge.test"},
        {"1.20.1-47.x.1",
         "net.minecraftforge:forge:1.20.1-47.x.1 1.20.1 NoFileTest legacy=false outputs=false "
         "forge-1.20.1-47.x.1 http://forge.test"},
        {"47.1.82", R"(InstallerNotFound { version: "47.1.82" })"},
        {"1.20.1-47 1", R"(InstallerNotFound { version: "1.20.1-47 1" })"},
        {"1.20.1-47..1", R"(InstallerNotFound { version: "1.20.1-47..1" })"},
        {"1.20.1-47/1", R"(InstallerNotFound { version: "1.20.1-47/1" })"},
    };
    for (auto [version, want] : cases) EXPECT_EQ(resolved_text(kForge, version), want) << version;
}

TEST(ResolveForgeLoader, NeoForgeLinesAndTraits) {
    // The id takes its prefix from the loader kind and not from the artifact, so
    // net.neoforged:forge:47.1.82 still becomes neoforge-47.1.82. The rows 21.10.36 and
    // 21.10.37-beta pin the step to the patched client test; the suffix does not keep a version
    // from counting as 21.10.37.
    const std::pair<const char*, const char*> cases[] = {
        {"47.1.82",
         "net.neoforged:forge:47.1.82 1.20.1 ExtraUnderMcp legacy=false outputs=true "
         "neoforge-47.1.82 "
         "http://neo.test/releases"},
        {"1.20.1-47.1.100",
         "net.neoforged:forge:1.20.1-47.1.100 1.20.1 ExtraUnderMcp legacy=false outputs=true "
         "neoforge-1.20.1-47.1.100 http://neo.test/releases"},
        {"20.4.237",
         "net.neoforged:neoforge:20.4.237 1.20.4 ExtraUnderMcp legacy=false outputs=true "
         "neoforge-20.4.237 http://neo.test/releases"},
        {"21.0.167",
         "net.neoforged:neoforge:21.0.167 1.21 ExtraUnderMcp legacy=false outputs=true "
         "neoforge-21.0.167 http://neo.test/releases"},
        {"21.10.36",
         "net.neoforged:neoforge:21.10.36 1.21.10 ExtraUnderMcp legacy=false outputs=true "
         "neoforge-21.10.36 http://neo.test/releases"},
        {"21.10.37-beta",
         "net.neoforged:neoforge:21.10.37-beta 1.21.10 PatchedClient legacy=false outputs=true "
         "neoforge-21.10.37-beta http://neo.test/releases"},
        {"21.11.0",
         "net.neoforged:neoforge:21.11.0 1.21.11 PatchedClient legacy=false outputs=true "
         "neoforge-21.11.0 http://neo.test/releases"},
        {"26.1.0.5",
         "net.neoforged:neoforge:26.1.0.5 26.1 PatchedClient legacy=false outputs=true "
         "neoforge-26.1.0.5 http://neo.test/releases"},
        {"26.1.2.3-beta",
         "net.neoforged:neoforge:26.1.2.3-beta 26.1.2 PatchedClient legacy=false outputs=true "
         "neoforge-26.1.2.3-beta http://neo.test/releases"},
        {"abc", R"(InstallerNotFound { version: "abc" })"},
        {"21", R"(InstallerNotFound { version: "21" })"},
        // The numbers read, the coordinate does not form.
        {"21.1.77-a b", R"(InstallerNotFound { version: "21.1.77-a b" })"},
        {"1.20.1-47 1", R"(InstallerNotFound { version: "1.20.1-47 1" })"},
    };
    for (auto [version, want] : cases) EXPECT_EQ(resolved_text(kNeo, version), want) << version;
}

// The completeness test, with the loader's files placed in a libraries folder.
class Completeness : public ::testing::Test {
protected:
    // EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. On failure an empty loader is returned, so the error is never
    // dereferenced and the test goes on to fail at its own checks.
    ResolvedForgeLoader loader(ForgeLoaderKind kind, const char* version) {
        auto loader = resolve_forge_loader(kind, version, platform::default_endpoints());
        EXPECT_TRUE(loader) << version;
        return loader ? *loader : ResolvedForgeLoader{};
    }
    // Each call makes a new numbered folder below the temporary one, "1" first, so a jar placed
    // for one step cannot satisfy the next.
    fs::path fresh_libraries() {
        const fs::path dir = dir_.path() / std::to_string(++count_);
        fs::create_directories(dir);
        return dir;
    }
    // The content is three plain letters and no real archive. The completeness test still accepts
    // these files, so it depends on their presence and does not open them as jars.
    static void place(const fs::path& libraries, const std::vector<std::string>& files) {
        for (const auto& file : files) write_file(libraries / file, "jar");
    }
    // Wraps the arguments in a successful first install, the only outcome after which the files
    // are looked at. The rest of the command stays at its defaults, so the answer can depend only
    // on the loader, the folder and these arguments.
    static std::string reason(const ResolvedForgeLoader& loader, const fs::path& libraries,
                              std::vector<std::string> game_args) {
        GameCommand command;
        command.game_args = std::move(game_args);
        return show(forge_install_reason(loader, forge_version_id(loader), libraries, command));
    }

    test_kit::TempDir dir_{"forge-complete"};
    int count_ = 0;
};

// Each layout is tried complete, empty, and with one required entry missing at a time. The empty
// folder pins the order of the tests; the single gaps pin which reason belongs to which file.
TEST_F(Completeness, EachMissingFileNamesItsReason) {
    // One step of the completeness test: the paths that satisfy it, relative to the libraries
    // folder, and the reason expected when none of them exists.
    struct Required {
        std::vector<std::string> alternatives;  // any one of them is enough
        ForgeInstallReason reason;
    };
    const struct {
        ForgeLoaderKind kind;
        const char* version;
        ForgeClientCheck check;
        std::vector<Required> files;  // in the order they are tested
    } cases[] = {
        {kForge,
         "1.16.1-32.0.19",
         ForgeClientCheck::ExtraUnderGame,
         {{{"net/minecraftforge/forge/1.16.1-32.0.19/forge-1.16.1-32.0.19-client.jar"},
           ForgeInstallReason::MissingPatchedClient},
          {{"net/minecraftforge/forge/1.16.1-32.0.19/forge-1.16.1-32.0.19-universal.jar"},
           ForgeInstallReason::MissingUniversal},
          {{"net/minecraft/client/1.16.1-20200625.160719/client-1.16.1-20200625.160719-srg.jar"},
           ForgeInstallReason::MissingClientSrg},
          {{"net/minecraft/client/1.16.1/client-1.16.1-extra.jar",
            "net/minecraft/client/1.16.1/client-1.16.1-extra-stable.jar"},
           ForgeInstallReason::MissingClientExtra}}},
        {kForge,
         "1.20.1-47.1.82",
         ForgeClientCheck::ExtraUnderMcp,
         {{{"net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-client.jar"},
           ForgeInstallReason::MissingPatchedClient},
          {{"net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-universal.jar"},
           ForgeInstallReason::MissingUniversal},
          {{"net/minecraft/client/1.20.1-20200625.160719/client-1.20.1-20200625.160719-srg.jar"},
           ForgeInstallReason::MissingClientSrg},
          {{"net/minecraft/client/1.20.1-20200625.160719/client-1.20.1-20200625.160719-extra.jar"},
           ForgeInstallReason::MissingClientExtra}}},
        {kNeo,
         "1.20.1-47.1.100",
         ForgeClientCheck::ExtraUnderMcp,
         {{{"net/neoforged/forge/1.20.1-47.1.100/forge-1.20.1-47.1.100-client.jar"},
           ForgeInstallReason::MissingPatchedClient},
          {{"net/neoforged/forge/1.20.1-47.1.100/forge-1.20.1-47.1.100-universal.jar"},
           ForgeInstallReason::MissingUniversal},
          {{"net/minecraft/client/1.20.1-20200625.160719/client-1.20.1-20200625.160719-srg.jar"},
           ForgeInstallReason::MissingClientSrg},
          {{"net/minecraft/client/1.20.1-20200625.160719/client-1.20.1-20200625.160719-extra.jar"},
           ForgeInstallReason::MissingClientExtra}}},
        // The loader's own client jar and the MCP files are not asked for.
        {kNeo,
         "21.10.37",
         ForgeClientCheck::PatchedClient,
         {{{"net/neoforged/neoforge/21.10.37/neoforge-21.10.37-universal.jar"},
           ForgeInstallReason::MissingUniversal},
          {{"net/neoforged/minecraft-client-patched/21.10.37/"
            "minecraft-client-patched-21.10.37.jar"},
           ForgeInstallReason::MissingPatchedClient}}},
    };
    // The first pair is an unrelated flag, so the scan has to pass over it to reach the MCP
    // version. That value becomes part of the folder and file names, as in
    // client/1.20.1-20200625.160719.
    const std::vector<std::string> args = {"--fml.forgeVersion", "x", "--fml.mcpVersion",
                                           "20200625.160719"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const ResolvedForgeLoader l = loader(c.kind, c.version);
        // The file list of a row is right only for this kind of check. If a threshold moves, the
        // test stops here with a clear message and not with a puzzling missing file.
        ASSERT_EQ(show(l.client_check), show(c.check));
        std::vector<std::string> all;
        for (const auto& r : c.files)
            all.insert(all.end(), r.alternatives.begin(), r.alternatives.end());

        // All alternatives are placed here, so having both names of the 1.16.1 extra jar at once
        // is accepted too.
        fs::path libraries = fresh_libraries();
        place(libraries, all);
        EXPECT_EQ(reason(l, libraries, args), "installed");
        // Nothing there: the first file tested names the reason.
        EXPECT_EQ(reason(l, fresh_libraries(), args), show(c.files.front().reason));
        // Entry i is left out while all others are in place, so the reason can only come from that
        // entry, whatever the order of testing. For 1.16.1-32.0.19 and i = 3 both names of the
        // extra jar are absent and the answer is MissingClientExtra.
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            libraries = fresh_libraries();
            for (std::size_t j = 0; j < c.files.size(); ++j)
                if (j != i) place(libraries, c.files[j].alternatives);
            EXPECT_EQ(reason(l, libraries, args), show(c.files[i].reason))
                << c.files[i].alternatives.front();
            // Each alternative alone is enough.
            for (const auto& alternative : c.files[i].alternatives) {
                place(libraries, {alternative});
                EXPECT_EQ(reason(l, libraries, args), "installed") << alternative;
                // Taken away again so that the next alternative is tested without it; otherwise
                // the -extra-stable name would pass on the strength of the -extra jar.
                fs::remove(libraries / alternative);
            }
        }
    }
    // No file test at all, whatever is missing.
    const ResolvedForgeLoader none = loader(kForge, "1.12.2-14.23.5.2847");
    // Pins the trait first: an "installed" from an empty folder means something only if this
    // loader really has no file test.
    ASSERT_EQ(none.client_check, ForgeClientCheck::NoFileTest);
    EXPECT_EQ(reason(none, fresh_libraries(), args), "installed");
}

// The srg and extra jars lie in a folder named after the MCP version, which is known only from the
// game arguments of the finished command. These rows pin how the arguments are scanned for it,
// with the loader's own jars present throughout.
TEST_F(Completeness, McpVersionFromTheGameArguments) {
    const ResolvedForgeLoader l = loader(kForge, "1.20.1-47.1.82");
    const fs::path libraries = fresh_libraries();
    // Only files for the version "M2" exist. Any other value read from the arguments therefore
    // shows as MissingClientSrg, since the srg jar is tested before the extra jar.
    place(libraries, {"net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-client.jar",
                      "net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-universal.jar",
                      "net/minecraft/client/1.20.1-M2/client-1.20.1-M2-srg.jar",
                      "net/minecraft/client/1.20.1-M2/client-1.20.1-M2-extra.jar"});
    using Args = std::vector<std::string>;
    // In the row with the flag twice and then M2, the first flag takes the second as its value, M2
    // is left as a loose argument, and no file carries such a version. With M2 followed by a flag
    // that has no value, the earlier M2 stays in force. "M2/../M2" would lead back to an existing
    // folder if it were simply joined to a path, yet it has to count as missing.
    const std::pair<Args, const char*> cases[] = {
        {{}, "installed"},  // no MCP version: nothing more is tested
        {{"--fml.mcpVersion"}, "installed"},
        {{"--fml.mcpVersion", "M2"}, "installed"},
        {{"--fml.neoFormVersion", "M2"}, "installed"},
        {{"--fml.mcpVersion", "M1"}, "MissingClientSrg"},
        // The last pair wins; a flag in the last position ends the scan.
        {{"--fml.mcpVersion", "M1", "--fml.neoFormVersion", "M2"}, "installed"},
        {{"--fml.mcpVersion", "M2", "--fml.mcpVersion", "M1"}, "MissingClientSrg"},
        {{"--fml.mcpVersion", "M2", "--fml.mcpVersion"}, "installed"},
        // A flag's value is taken whatever it says, and the scan goes on after it.
        {{"--fml.mcpVersion", "--fml.mcpVersion", "M2"}, "MissingClientSrg"},
        // A value that would leave the folder names no file there.
        {{"--fml.mcpVersion", "M2/../M2"}, "MissingClientSrg"},
    };
    for (const auto& [args, want] : cases)
        EXPECT_EQ(reason(l, libraries, args), want) << (args.empty() ? "" : args.back());
}

// When the first install fails, the error itself decides whether running the installer could help.
// A missing version counts only under the loader's own id; a missing 1.20.1 is the game's problem.
// A missing library counts by group and artifact alone, so forge:9.9 qualifies in spite of its
// version.
TEST_F(Completeness, FirstInstallFailures) {
    const ResolvedForgeLoader forge = loader(kForge, "1.20.1-47.1.82");
    const ResolvedForgeLoader neo = loader(kNeo, "1.20.1-47.1.100");
    // The return type is written out because std::unexpected alone would be deduced, and the table
    // needs the same std::expected type in every row.
    auto base = [](BaseError e) {
        return std::expected<GameCommand, MojangError>(std::unexpected(MojangError{e}));
    };
    // The parsed coordinate is dereferenced without a check, so the texts passed in must be well
    // formed.
    auto library = [&](const char* text) {
        return base(BaseError{BaseError::LibraryNotFound{*parse_Gav(text)}});
    };
    // The folder stays empty on purpose. Were the files tested after a failure, these loaders
    // would report MissingPatchedClient, so the "installed" rows also show that a failed outcome
    // does not reach the file test.
    const fs::path libraries = fresh_libraries();
    const struct {
        // A reference to forge or neo above, which outlive the table, so the rows share the two
        // loaders without copying them.
        const ResolvedForgeLoader& loader;
        std::expected<GameCommand, MojangError> outcome;
        const char* want;
    } cases[] = {
        {forge, base(BaseError{BaseError::VersionNotFound{"forge-1.20.1-47.1.82"}}),
         "MissingVersion"},
        {forge, base(BaseError{BaseError::VersionNotFound{"1.20.1"}}), "installed"},
        {neo, base(BaseError{BaseError::VersionNotFound{"neoforge-1.20.1-47.1.100"}}),
         "MissingVersion"},
        {forge, library("net.minecraftforge:forge:1.20.1-47.1.82:universal"),
         "MissingForgeLibrary"},
        {forge, library("net.minecraftforge:forge:9.9"), "MissingForgeLibrary"},
        {neo, library("net.minecraftforge:forge:1.20.1-47.1.100:client"), "MissingForgeLibrary"},
        // Only that group and artifact.
        {neo, library("net.neoforged:forge:1.20.1-47.1.100:universal"), "installed"},
        {forge, library("net.minecraftforge:fmlcore:1.20.1-47.1.82"), "installed"},
        {forge, base(BaseError{BaseError::ClientNotFound{}}), "installed"},
        {forge, std::unexpected(MojangError{MojangError::LwjglFixNotFound{"forge-1.20.1-47.1.82"}}),
         "installed"},
    };
    // "installed" here: the outcome stands as it is.
    for (const auto& c : cases)
        EXPECT_EQ(
            show(forge_install_reason(c.loader, forge_version_id(c.loader), libraries, c.outcome)),
            c.want)
            << (c.outcome ? "" : c.outcome.error().debug());
}

// A Maven repository and a small game tree on one fake server: any path it was given, 404
// for the rest.
class FakeServer {
public:
    // One catch-all route answers every GET from the map. It is registered before the server
    // starts, so no request can arrive while there is no handler for it.
    FakeServer() {
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads while the test thread may call put() or
            // remove(). The lock is held through the lookup and the copy of the body, so the
            // iterator stays valid until it has been used.
            std::lock_guard lock(mutex_);
            auto it = bodies_.find(req.path);
            if (it == bodies_.end()) {
                res.status = 404;
            } else {
                res.set_content(it->second, "application/octet-stream");
            }
            // Reached on both branches, so a request answered with 404 is counted as well.
            // ExactNames relies on this when it counts a document that was not there yet.
            log_.record(req, res.status);
        });
        server_.start();
    }
    // Stopped before the members its handlers use go away.
    ~FakeServer() { server_.stop(); }
    std::string url(const std::string& path) const { return server_.url(path); }
    // Replaces whatever the path held before, which lets ForgeInstall::SetUp run more than once in
    // a test.
    void put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    // After this the path answers 404 again. Removing a path that was never put does nothing.
    void remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        bodies_.erase(path);
    }
    int count(const std::string& path) const { return log_.count(path); }
    std::size_t requests() const { return log_.hits().size(); }

private:
    // Declared first and therefore destroyed last, after the mutex, the map and the log that its
    // handler uses. The explicit stop() in the destructor is needed because of this order.
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    test_kit::RequestLog log_;
};

// Builds the smallest repository listing the tests need: the versions in the given order and no
// "latest" or "release" entry, so a choice has to come from the list itself. The texts are not
// escaped and must not contain XML characters such as '<' or '&'.
std::string metadata(const std::vector<std::string>& versions) {
    std::string out = "<?xml version=\"1.0\"?><metadata><versioning><versions>";
    for (const auto& v : versions) out += "<version>" + v + "</version>";
    return out + "</versions></versioning></metadata>";
}

// The paths follow the Maven layout, with the dots of the group turned into slashes. Their first
// parts have to agree with the endpoints set in Resolve and in ForgeInstall::installer, or every
// lookup ends in 404.
constexpr const char* kForgeDocument = "/forge/net/minecraftforge/forge/maven-metadata.xml";
constexpr const char* kNeoDocument = "/neo/releases/net/neoforged/neoforge/maven-metadata.xml";
// NeoForge has two documents because its loaders for game 1.20.1 are published under the artifact
// "forge" and the later ones under "neoforge".
constexpr const char* kNeoForgeDocument = "/neo/releases/net/neoforged/forge/maven-metadata.xml";

class Resolve : public ::testing::Test {
protected:
    // FakeServer starts in its own constructor, which has run by now because members are built
    // before this body, so url() already knows the address.
    Resolve() {
        endpoints_ = platform::default_endpoints();
        endpoints_.forge_maven = server_.url("/forge");
        endpoints_.neoforge_maven = server_.url("/neo/releases");
    }
    // Gives the chosen version or the error's debug text as one string, so a table can mix both.
    std::string resolve(ForgeVersion choice, ForgeLoaderKind kind) {
        auto got = resolve_forge_version(choice, kind, endpoints_);
        return got ? *got : got.error().debug();
    }

    test_kit::TempHome home_{"forge-resolve"};
    FakeServer server_;
    platform::Endpoints endpoints_;
};

TEST_F(Resolve, StableAndUnstableScanTheMetadata) {
    server_.put(kForgeDocument, metadata({"1.20.1-47.1.0", "1.20.1-47.10.0", "1.20.1-47.11.0-beta",
                                          "1.20.2-48.0.1", "1.7.10_pre4-10.12.0.1054"}));
    server_.put(kNeoDocument,
                metadata({"20.4.9", "20.4.237", "20.4.80", "26.1.0.5-beta", "26.1.0.3"}));
    // 47.1.82 is listed without the game version and so does not carry the prefix "1.20.1-"; it
    // takes no part in the choice. Of the other two, 100 beats 5 as a number.
    server_.put(kNeoForgeDocument, metadata({"1.20.1-47.1.5", "1.20.1-47.1.100", "47.1.82"}));
    using S = ForgeVersion::Stable;
    using U = ForgeVersion::Unstable;
    const struct {
        ForgeVersion choice;
        ForgeLoaderKind kind;
        const char* want;
    } cases[] = {
        // Forge candidates are never filtered as unstable.
        {{S{"1.20.1"}}, kForge, "1.20.1-47.11.0-beta"},
        {{U{"1.20.2"}}, kForge, "1.20.2-48.0.1"},
        {{S{"1.7.10-pre4"}}, kForge, "1.7.10_pre4-10.12.0.1054"},
        {{S{"1.20.4"}}, kNeo, "20.4.237"},
        {{S{"26.1"}}, kNeo, "26.1.0.3"},
        {{U{"26.1"}}, kNeo, "26.1.0.5-beta"},
        // The second document comes after the first.
        {{S{"1.20.1"}}, kNeo, "1.20.1-47.1.100"},
        {{S{"1.99"}}, kForge, R"(LatestVersionNotFound { game_version: "1.99", stable: true })"},
        {{U{"1.21"}}, kNeo, R"(LatestVersionNotFound { game_version: "1.21", stable: false })"},
        {{S{"1.21.5-pre1"}},
         kNeo,
         R"(LatestVersionNotFound { game_version: "1.21.5-pre1", stable: true })"},
        {{U{"25w14a"}}, kNeo, R"(LatestVersionNotFound { game_version: "25w14a", stable: false })"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve(c.choice, c.kind), c.want) << c.want;
    // A game version that maps to no loader line still fetched the metadata first.
    EXPECT_EQ(server_.count(kNeoDocument), 7);
    // Seven rows ask for NeoForge, and each one fetches both documents again, even when only one
    // of them can hold the answer. Adding a NeoForge row to the table raises both counts by one.
    EXPECT_EQ(server_.count(kNeoForgeDocument), 7);
}

// Forge has no document here and NeoForge has only one of its two. The one served even lists
// 21.1.1, which would answer 1.21.1, yet the failed download of the other is what comes back; a
// partial listing is not used.
TEST_F(Resolve, MetadataFailureOfAStableChoiceIsReturned) {
    server_.put(kNeoDocument, metadata({"21.1.1"}));
    for (ForgeLoaderKind kind : {kForge, kNeo}) {
        std::string text = resolve({ForgeVersion::Stable{"1.21.1"}}, kind);
        // Only the start of the text and the status are pinned. The single error fits both kinds,
        // since one document is missing in each case.
        EXPECT_TRUE(text.starts_with("Mojang(Base(Download { batch: BatchResult { errors: 1,"))
            << text;
        EXPECT_NE(text.find("InvalidStatus(404)"), std::string::npos) << text;
    }
}

// An exact name is more forgiving than a stable choice: for Forge the listing is asked for, but
// when it cannot be had the name goes on unchanged.
TEST_F(Resolve, ExactNames) {
    // Unreachable first: the name is used as it is, and Forge then needs a '-'.
    EXPECT_EQ(resolve({ForgeVersion::Name{"47.1.82"}}, kForge), "47.1.82");
    // Shows that the listing was really requested and that its failure was passed over, since the
    // name alone would look the same without any request.
    EXPECT_EQ(server_.count(kForgeDocument), 1);
    server_.put(kForgeDocument, metadata({"1.20.1-47.1.82", "1.20.1-47.1.8"}));
    EXPECT_EQ(resolve({ForgeVersion::Name{"47.1.82"}}, kForge), "1.20.1-47.1.82");
    EXPECT_EQ(resolve({ForgeVersion::Name{"47.1.8"}}, kForge), "1.20.1-47.1.8");
    // Not listed, so it comes back as typed. Whether such a name can be installed is decided
    // later, in resolve_forge_loader.
    EXPECT_EQ(resolve({ForgeVersion::Name{"47.2.0"}}, kForge), "47.2.0");
    // NeoForge takes the name without asking.
    const std::size_t before = server_.requests();
    EXPECT_EQ(resolve({ForgeVersion::Name{"21.1.77"}}, kNeo), "21.1.77");
    // Even a name with no number in it passes at this stage; resolve_forge_loader is what turns
    // "abc" into InstallerNotFound.
    EXPECT_EQ(resolve({ForgeVersion::Name{"abc"}}, kNeo), "abc");
    EXPECT_EQ(server_.requests(), before);
}

// The loader layer over a game tree: version 1.20.1 from the manifest, and an installed Forge
// 1.20.1-47.1.82 (its version JSON and jars) in the shared folders.
class ForgeInstall : public ::testing::Test {
protected:
    // Serves as the folder name, the file name and the "id" inside the JSON, and equals what
    // forge_version_id gives for this loader. The three have to agree for the version to be found
    // on disk.
    static constexpr const char* kId = "forge-1.20.1-47.1.82";
    // This jar is also listed as a library in loader_json. When it is missing, the Mojang layer
    // fails first with a missing library, so the reason is MissingForgeLibrary and not
    // MissingUniversal.
    static constexpr const char* kUniversal =
        "net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-universal.jar";
    // No version JSON lists this jar, so only the completeness test notices its absence. The
    // number in the path has to equal the --fml.mcpVersion value in loader_json.
    static constexpr const char* kExtra =
        "net/minecraft/client/1.20.1-20230612.114412/client-1.20.1-20230612.114412-extra.jar";

    // Keeps a copy of every event, so that the tests can look at order and content after the
    // install has returned.
    class Recorder : public InstallHandler {
    public:
        void on_event(InstallEvent& e) override { events.push_back(e); }
        std::vector<int> numbers() const {
            std::vector<int> out;
            for (const auto& e : events) out.push_back(e.discriminant());
            return out;
        }
        std::vector<InstallEvent> events;
        // Used only by the cancellation test, which passes the token to forge_install itself; the
        // handler does not act on it.
        runtime::StopSource stop;
    };

    // Builds the served documents from the inside out. The game JSON carries size and hash of the
    // client jar, and the manifest carries those of the game JSON, so each text must be final
    // before the next is written. Everything is overwritten on a second call, which
    // IncompleteInstallRunsTheInstaller uses to restore the tree.
    void SetUp() override {
        const std::string client = "client jar bytes";
        server_.put("/meta/client.jar", client);
        // Braces are doubled for fmt: "${{version_name}}" reaches the JSON as ${version_name},
        // which the install later replaces with the id of the version being started.
        const std::string game = fmt::format(
            R"({{"id": "1.20.1", "type": "release", "mainClass": "net.minecraft.client.main.Main",
                 "downloads": {{"client": {{"url": "{}", "size": {}, "sha1": "{}"}}}},
                 "arguments": {{"game": ["--version", "${{version_name}}"], "jvm": ["-cp", "${{classpath}}"]}}}})",
            server_.url("/meta/client.jar"), client.size(), test_kit::sha1_hex(client));
        server_.put("/meta/v1/1.20.1.json", game);
        server_.put(
            "/meta/mc/game/version_manifest_v2.json",
            fmt::format(R"({{"latest": {{"release": "1.20.1", "snapshot": "1.20.1"}}, "versions": [
                {{"id": "1.20.1", "type": "release", "time": "2023-06-12T00:00:00+00:00",
                  "releaseTime": "2023-06-12T00:00:00+00:00", "url": "{}", "size": {}, "sha1": "{}"}}]}})",
                        server_.url("/meta/v1/1.20.1.json"), game.size(),
                        test_kit::sha1_hex(game)));
        // Two versions, so that the stable choice has something to reject: 47.1.82 wins over
        // 47.1.0.
        server_.put(kForgeDocument, metadata({"1.20.1-47.1.0", "1.20.1-47.1.82"}));

        write_file(shared() / "versions" / kId / (std::string(kId) + ".json"),
                   loader_json("1.20.1"));
        // Together these four satisfy the ExtraUnderMcp test for 47.1.82, so an untouched tree
        // counts as installed.
        for (const char* file :
             {kUniversal, "net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-client.jar",
              "net/minecraft/client/1.20.1-20230612.114412/client-1.20.1-20230612.114412-srg.jar",
              kExtra})
            write_file(shared() / "libraries" / file, "jar");
    }

    // The parent is a parameter so that a test can point the loader at a game version the manifest
    // does not have. The game argument given here is where the completeness test reads the MCP
    // version, and the library entry ties the universal jar to the first install.
    static std::string loader_json(const char* parent) {
        return fmt::format(
            R"({{"id": "{}", "inheritsFrom": "{}", "type": "release", "mainClass": "cpw.mods.bootstraplauncher.BootstrapLauncher",
                 "arguments": {{"game": ["--fml.mcpVersion", "20230612.114412"]}},
                 "libraries": [{{"name": "net.minecraftforge:forge:1.20.1-47.1.82:universal",
                   "downloads": {{"artifact": {{"path": "{}", "url": ""}}}}}}]}})",
            kId, parent, kUniversal);
    }

    fs::path shared() const { return home_.root() / "shared"; }

    // Every folder lies under the temporary home and every endpoint set here leads to the fake
    // server, which answers 404 for whatever a test did not put there.
    ForgeInstaller installer(ForgeVersion version) const {
        MojangInstaller m = new_base_installer("");
        // An alias into m, so the settings below land in the installer being built. It must not be
        // used after m has been moved from in the return statement.
        BaseInstaller& b = m.base;
        b.versions_dir = shared() / "versions";
        b.assets_dir = shared() / "assets";
        b.libraries_dir = shared() / "libraries";
        b.jvm_dir = shared() / "jvm";
        b.bin_dir = shared() / "bin";
        b.game_dir = home_.root() / "instance";
        b.jvm_policy = JvmPolicy{JvmPolicy::Static{"/usr/bin/java"}};
        b.auth_username = "Player";
        // A fixed host keeps platform-dependent choices the same on whatever machine runs the
        // tests.
        b.host = platform::linux_identity("x86_64", "6.1.0");
        b.endpoints.mojang_meta = server_.url("/meta");
        b.endpoints.mojang_resources = server_.url("/resources");
        b.endpoints.mojang_libraries = server_.url("/libraries");
        b.endpoints.forge_maven = server_.url("/forge");
        b.endpoints.neoforge_maven = server_.url("/neo/releases");
        // An entry that is present before the install. The tests use it to see that forge_install
        // adds its own entry behind it and drops nothing.
        m.manifest_exempt.push_back(ExemptEntry::exact("kept"));
        return ForgeInstaller{std::move(version), std::move(m), kForge};
    }

    test_kit::TempHome home_{"forge-install"};
    FakeServer server_;
};

// An exact short name and a stable choice both resolve to 47.1.82 and must then behave alike: the
// files are complete, so one pass of the Mojang layer gives the command and no installer is run.
TEST_F(ForgeInstall, InstalledLoaderGoesThroughTheMojangLayerOnce) {
    for (ForgeVersion choice : {ForgeVersion{ForgeVersion::Name{"47.1.82"}},
                                ForgeVersion{ForgeVersion::Stable{"1.20.1"}}}) {
        ForgeInstaller forge = installer(choice);
        Recorder handler;
        auto command = forge_install(forge, handler);
        ASSERT_TRUE(command) << command.error().debug();
        EXPECT_EQ(command->main_class, "cpw.mods.bootstraplauncher.BootstrapLauncher");
        // The game's arguments come first and the loader's follow. The version name is the
        // loader's id and not 1.20.1, since the hierarchy is resolved for the child.
        EXPECT_EQ(
            command->game_args,
            (std::vector<std::string>{"--version", kId, "--fml.mcpVersion", "20230612.114412"}));

        // forge_install works on the caller's installer: it sets the resolved id as the version to
        // install and adds it to the exempt list. Both changes remain after the call, which is why
        // each round starts from a new installer.
        const auto* name = std::get_if<MojangVersion::Name>(&forge.mojang.version.value);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->id, kId);
        ASSERT_EQ(forge.mojang.manifest_exempt.size(), 2u);
        EXPECT_TRUE(forge.mojang.manifest_exempt[0].matches("kept"));
        const auto* exact = std::get_if<ExemptEntry::Exact>(&forge.mojang.manifest_exempt[1].value);
        ASSERT_NE(exact, nullptr);
        EXPECT_EQ(exact->id, kId);

        // Every event is the Mojang layer's, handed on; none is the loader's own.
        ASSERT_FALSE(handler.events.empty());
        const auto* first = std::get_if<InstallEvent::LoadHierarchy>(&handler.events.front().value);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->root_version, kId);
        // Numbers from 41 up would be the loader's own events, such as Installing.
        for (int n : handler.numbers()) EXPECT_LT(n, 41) << n;
    }
    // Two rounds but one download: the second finds the game's JSON in the shared versions folder.
    // The Forge listing is not kept that way and is fetched once per round.
    EXPECT_EQ(server_.count("/meta/v1/1.20.1.json"), 1);
    EXPECT_EQ(server_.count(kForgeDocument), 2);
}

// A cancelled first install is not one of the failures that call for the installer, so it goes
// straight back to the caller.
TEST_F(ForgeInstall, CancellationIsTheCallersAnswer) {
    ForgeInstaller forge = installer({ForgeVersion::Name{"1.20.1-47.1.82"}});
    Recorder handler;
    // Requested before the call, so the result does not depend on timing.
    handler.stop.request_stop();
    auto command = forge_install(forge, handler, handler.stop.get_token());
    ASSERT_FALSE(command);
    // The Mojang layer stops at its first download, the manifest.
    const std::string text = command.error().debug();
    EXPECT_TRUE(
        text.starts_with("Mojang(Base(Download { batch: BatchResult { errors: 1, cancelled: true"))
        << text;
}

// The three removals reach the installer by different routes: a missing version JSON and a missing
// library make the first install fail, while a missing extra jar lets it succeed and is found by
// the file test afterwards.
TEST_F(ForgeInstall, IncompleteInstallRunsTheInstaller) {
    const struct {
        const char* remove;  // below the shared folder
        ForgeInstallReason reason;
    } cases[] = {
        {"versions/forge-1.20.1-47.1.82/forge-1.20.1-47.1.82.json",
         ForgeInstallReason::MissingVersion},
        {"libraries/net/minecraftforge/forge/1.20.1-47.1.82/forge-1.20.1-47.1.82-universal.jar",
         ForgeInstallReason::MissingForgeLibrary},
        {"libraries/net/minecraft/client/1.20.1-20230612.114412/"
         "client-1.20.1-20230612.114412-extra.jar",
         ForgeInstallReason::MissingClientExtra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        // The previous round deleted a file, and each case needs exactly one gap in an otherwise
        // complete tree.
        SetUp();  // everything in place again
        // fs::remove returns false when there was nothing to delete, so a path that no longer
        // matches the tree stops the test here.
        ASSERT_TRUE(fs::remove(shared() / c.remove));
        // The Mojang layer's own outcome names the reason...
        ForgeInstaller forge = installer({ForgeVersion::Name{"1.20.1-47.1.82"}});
        auto loader = resolve_forge_loader(kForge, "1.20.1-47.1.82", forge.mojang.base.endpoints);
        ASSERT_TRUE(loader);
        // Does by hand what forge_install does to the installer before it calls the Mojang layer,
        // so that the outcome judged below is the same one it would see.
        forge.mojang.version = MojangVersion{MojangVersion::Name{kId}};
        forge.mojang.manifest_exempt.push_back(ExemptEntry::exact(kId));
        Recorder plain;
        auto outcome = mojang_install(forge.mojang, plain);
        EXPECT_EQ(show(forge_install_reason(*loader, kId, shared() / "libraries", outcome)),
                  show(c.reason));

        // ...and the install hands it to the installer run, which reports it first and then
        // finds no installer jar served.
        forge = installer({ForgeVersion::Name{"1.20.1-47.1.82"}});
        Recorder handler;
        auto command = forge_install(forge, handler);
        ASSERT_FALSE(command);
        // The error names the bare loader version, without the "forge-" of the id. No installer
        // jar was put on the fake server, so the run ends here.
        EXPECT_EQ(command.error().debug(), R"(InstallerNotFound { version: "1.20.1-47.1.82" })");
        std::vector<std::string> reasons;
        for (const auto& e : handler.events) {
            if (const auto* installing = std::get_if<LoaderEvents::Installing>(&e.value))
                reasons.push_back(show(installing->reason));
        }
        // The whole list is compared, so the test also fails if the installer is announced twice
        // or not at all.
        EXPECT_EQ(reasons, std::vector<std::string>{show(c.reason)});
    }
}

// The loader's JSON is there but inherits from 9.9, which the manifest does not list. The missing
// version is not the loader's own id, so running the installer is no answer and the error is
// returned as the Mojang layer gave it.
TEST_F(ForgeInstall, OtherFailuresOfTheFirstInstallAreReturned) {
    write_file(shared() / "versions" / kId / (std::string(kId) + ".json"), loader_json("9.9"));
    ForgeInstaller forge = installer({ForgeVersion::Name{"1.20.1-47.1.82"}});
    Recorder handler;
    auto command = forge_install(forge, handler);
    ASSERT_FALSE(command);
    EXPECT_EQ(command.error().debug(), R"(Mojang(Base(VersionNotFound { version: "9.9" })))");
    for (int n : handler.numbers()) EXPECT_LT(n, 41) << n;
}

// The two rows fail at different steps: "abc" is accepted as a name and refused when the loader is
// resolved, while 1.21.5-rc1 maps to no loader line. In both cases the handler hears nothing.
TEST_F(ForgeInstall, ResolutionFailuresComeBeforeAnyInstall) {
    const std::pair<ForgeVersion, const char*> cases[] = {
        {{ForgeVersion::Name{"abc"}}, R"(InstallerNotFound { version: "abc" })"},
        {{ForgeVersion::Stable{"1.21.5-rc1"}},
         R"(LatestVersionNotFound { game_version: "1.21.5-rc1", stable: true })"},
    };
    for (const auto& [choice, want] : cases) {
        ForgeInstaller forge = installer(choice);
        forge.kind = kNeo;
        // Both documents have to be served, since a failed download would otherwise be returned in
        // place of LatestVersionNotFound.
        server_.put(kNeoDocument, metadata({"21.1.1"}));
        server_.put(kNeoForgeDocument, metadata({"1.20.1-47.1.100"}));
        Recorder handler;
        auto command = forge_install(forge, handler);
        ASSERT_FALSE(command);
        EXPECT_EQ(command.error().debug(), want);
        EXPECT_TRUE(handler.events.empty());
        // Only "kept" is in the list, so a failed resolution leaves the caller's exempt entries as
        // they were.
        EXPECT_EQ(forge.mojang.manifest_exempt.size(), 1u);
    }
    // An exact Forge name the repository cannot confirm, and that has no '-'.
    server_.remove(kForgeDocument);
    // The name cannot be completed to 1.20.1-47.1.82 without the listing, so it stays 47.1.82 and
    // the Forge loader cannot tell which game it belongs to.
    ForgeInstaller forge = installer({ForgeVersion::Name{"47.1.82"}});
    Recorder handler;
    auto command = forge_install(forge, handler);
    ASSERT_FALSE(command);
    EXPECT_EQ(command.error().debug(), R"(InstallerNotFound { version: "47.1.82" })");
    EXPECT_TRUE(handler.events.empty());
    // Holds for all three attempts in this test: the Mojang layer would have asked for the
    // manifest first, so it was not started.
    EXPECT_EQ(server_.count("/meta/mc/game/version_manifest_v2.json"), 0);
}

}  // namespace
}  // namespace mossbell
