// The installer set-up, the install progress records, the failure mapping and the launch's own
// arguments.
#include <gtest/gtest.h>

#include <variant>

#include "vexora-core/launch/install_progress.hpp"
#include "vexora-core/launch/installer_setup.hpp"
#include "vexora-core/launch/launch_flow.hpp"

namespace vexora {
namespace {

using P = mossbell::JvmPolicy;

// The smallest context the installer set-up accepts. The offline kind matters: such an account
// needs no session, so c.session can stay unset.
LaunchContext offline_context() {
    LaunchContext c;
    c.data_dir = "/d";
    c.instance.id = "pack";
    c.account = {"id", "Steve", "", AccountKind::Offline};
    return c;
}

// Turns the variant into one word, with the path for a static policy, so that the table below can
// state its expectations as plain strings.
std::string policy_name(const P& p) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Each alternative has to be named here. One that is not falls through to the last
            // return and would be reported as "mojang-then-system".
            if constexpr (std::is_same_v<T, P::Static>) return "static " + v.path.string();
            if constexpr (std::is_same_v<T, P::System>) return "system";
            if constexpr (std::is_same_v<T, P::Mojang>) return "mojang";
            if constexpr (std::is_same_v<T, P::SystemThenMojang>) return "system-then-mojang";
            return "mojang-then-system";
        },
        p.value);
}

// The rows run from the strongest rule to the weakest. A path on the instance wins over
// everything, then the instance's policy, then the policy of the settings. Blank values on the
// instance count as unset, so the " " policy in the third row leaves the decision to the "system"
// of the settings.
TEST(InstallerSetup, JavaPolicyRules) {
    struct Case {
        std::optional<std::string> instance_java, instance_policy;
        std::string settings_policy;
        std::optional<std::string> settings_java;
        // Whether a prepared runtime exists; if so, it is always /t/java.
        bool temurin;
        std::string expected;
    };
    // With "custom" on the instance, the fourth row takes /s/java from the settings although a
    // prepared runtime exists. The sixth has neither and ends at "mojang-then-system", the same as
    // "auto" without a runtime. In the last row "System" is not recognised as "system", since case
    // counts, and gets that same fallback.
    const Case cases[] = {
        {"/j/java", "system", "system", std::nullopt, true, "static /j/java"},
        {"   ", std::nullopt, "system", std::nullopt, false, "system"},
        {std::nullopt, " ", "system", std::nullopt, false, "system"},
        {std::nullopt, "custom", "auto", "/s/java", true, "static /s/java"},
        {std::nullopt, "custom", "auto", "", true, "static /t/java"},
        {std::nullopt, "custom", "auto", std::nullopt, false, "mojang-then-system"},
        {std::nullopt, std::nullopt, "auto", std::nullopt, true, "static /t/java"},
        {std::nullopt, std::nullopt, "auto", std::nullopt, false, "mojang-then-system"},
        {std::nullopt, std::nullopt, "System", std::nullopt, false, "mojang-then-system"},
    };
    for (const Case& c : cases) {
        LaunchContext context = offline_context();
        context.instance.java_path = c.instance_java;
        context.instance.java_policy = c.instance_policy;
        context.settings.java_policy = c.settings_policy;
        context.settings.java_path = c.settings_java;
        std::optional<std::filesystem::path> temurin;
        // Left empty otherwise, which is how launch_jvm_policy learns that no runtime was
        // prepared.
        if (c.temurin) temurin = "/t/java";
        EXPECT_EQ(policy_name(launch_jvm_policy(context, temurin)), c.expected) << c.expected;
    }
}

TEST(InstallerSetup, FoldersPlayerAndResolution) {
    LaunchContext context = offline_context();
    // These 23 characters are more than an offline name may have, so the name and the id checked
    // below must both come from the cut form.
    context.account.username = "Player_With_A_Long_Name";
    context.instance.resolution = std::pair<std::uint16_t, std::uint16_t>{1280, 720};
    // Differs from the instance's 1280 by 720 so that the check below can tell which of the two
    // was used.
    context.settings.default_resolution = std::pair<std::uint16_t, std::uint16_t>{800, 600};
    mossbell::MojangInstaller installer = mossbell::new_base_installer("1.20.1");
    ASSERT_TRUE(configure_game_installer(installer, context, std::nullopt));
    const mossbell::BaseInstaller& b = installer.base;
    // Versions, assets, libraries, runtimes and binaries lie in the shared folder for all
    // instances; only the game folder below belongs to the instance.
    EXPECT_EQ(b.versions_dir, "/d/shared/versions");
    EXPECT_EQ(b.assets_dir, "/d/shared/assets");
    EXPECT_EQ(b.libraries_dir, "/d/shared/libraries");
    EXPECT_EQ(b.jvm_dir, "/d/shared/jvm");
    EXPECT_EQ(b.bin_dir, "/d/shared/bin");
    EXPECT_EQ(b.game_dir, "/d/instances/pack/minecraft");
    EXPECT_EQ(b.launcher_name, "VexoraLauncher");
    EXPECT_EQ(b.launcher_version, "0.9.2");
    EXPECT_EQ(b.auth_username, "Player_With_A_Lo");
    // The id is computed from the cut name, not the full one. Hashing the 23 characters would give
    // a different id from the one that belongs to the name the player appears under.
    EXPECT_EQ(b.auth_uuid, *uuid::v3("OfflinePlayer:Player_With_A_Lo"));
    EXPECT_EQ(b.auth_access_token, "");
    EXPECT_EQ(b.auth_type, "");
    EXPECT_EQ(b.auth_xuid, "");
    ASSERT_TRUE(b.resolution);
    EXPECT_EQ(b.resolution->width, 1280);
    EXPECT_EQ(b.resolution->height, 720);
    EXPECT_TRUE(std::holds_alternative<mossbell::MojangVersion::Name>(installer.version.value));

    // The installer is the one configured above and still holds 1280 by 720, so the second call
    // has to clear the old size and not merely skip setting it.
    context.instance.resolution.reset();
    context.settings.default_resolution.reset();
    ASSERT_TRUE(configure_game_installer(installer, context, std::nullopt));
    EXPECT_FALSE(installer.base.resolution);
}

TEST(InstallerSetup, MicrosoftAccountPlaysWithItsSession) {
    LaunchContext context = offline_context();
    // The account now claims to be a Microsoft one while the context has no session, which must
    // fail and not fall back to offline play.
    context.account.kind = AccountKind::Microsoft;
    mossbell::MojangInstaller installer = mossbell::new_base_installer("1.20.1");
    auto missing = configure_game_installer(installer, context, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().is(CoreError::Kind::Other));
    EXPECT_EQ(missing.error().message(),
              "Your Microsoft session is no longer available — please sign in again.");

    // The session's name differs from the account's "Steve", so the checks below show that the
    // identity is taken from the session.
    MsaAccount session{"app",    "refresh",
                       "access", *uuid::parse("0123456789abcdef0123456789abcdef"),
                       "Alex",   "xuid-1"};
    context.session = session;
    // The same installer is used again after the failed attempt, which must not keep a later one
    // from succeeding.
    ASSERT_TRUE(configure_game_installer(installer, context, std::nullopt));
    EXPECT_EQ(installer.base.auth_username, "Alex");
    EXPECT_EQ(installer.base.auth_uuid, session.uuid);
    EXPECT_EQ(installer.base.auth_access_token, "access");
    EXPECT_EQ(installer.base.auth_xuid, "xuid-1");
    EXPECT_EQ(installer.base.auth_type, "msa");
}

TEST(InstallerSetup, OfflineNamesAreCutToSixteenBytesOnACharacterBoundary) {
    // The limit is counted in bytes of UTF-8, and a character that would cross it is left out
    // whole. The last name is five characters of 4 bytes each, 20 in all, and keeps four of them,
    // exactly 16. Cutting inside a character would leave invalid UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"Steve", "Steve"},
        {"Exactly16Letters", "Exactly16Letters"},
        {"Player_With_A_Long_Name", "Player_With_A_Lo"},
        {"Fifteen_letters\xC3\xA9", "Fifteen_letters"},         // é would take bytes 16 and 17
        {"Fourteen_chars\xC3\xA9x", "Fourteen_chars\xC3\xA9"},  // é ends on byte 16
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    };
    for (const auto& [name, cut] : cases) EXPECT_EQ(offline_launch_name(name), cut) << name;
}

TEST(InstallProgress, BaseEventsBecomeLaunchProgress) {
    using E = mossbell::InstallEvent;
    using S = ProgressStage;
    // An empty expectation means that the event is swallowed and the listener hears nothing.
    struct Case {
        E event;
        std::optional<InstanceProgress> expected;
    };
    // Of the four download numbers only the first two are used: {3, 120, 10, 900} gives the text
    // "3/120" and the count 3 of 120. A download at 0 of 62 is still reported. The last three
    // events are known to the mapping's caller but give no record.
    const Case cases[] = {
        {{E::LoadVersion{"1.20.1", "/v.json"}},
         InstanceProgress{"i", S::LoadingVersion, "Loading 1.20.1"}},
        {{E::LoadLibraries{}}, InstanceProgress{"i", S::Downloading, "Resolving libraries"}},
        {{E::LoadAssets{"5"}}, InstanceProgress{"i", S::Downloading, "Resolving assets"}},
        {{E::LoadJvm{17}}, InstanceProgress{"i", S::PreparingJvm, "Preparing Java 17"}},
        {{E::DownloadProgress{3, 120, 10, 900}},
         InstanceProgress{"i", S::Downloading, "Downloading 3/120 files", 3, 120}},
        {{E::DownloadProgress{0, 62, 0, 900}},
         InstanceProgress{"i", S::Downloading, "Downloading 0/62 files", 0, 62}},
        {{E::ExtractedBinaries{"/b"}},
         InstanceProgress{"i", S::PreparingJvm, "Extracted native binaries"}},
        {{E::FetchVersion{"1.21"}}, InstanceProgress{"i", S::LoadingVersion, "Fetching 1.21"}},
        {{E::LoadHierarchy{"1.21"}}, std::nullopt},
        {{E::LoadedLibraries{4}}, std::nullopt},
        {{E::ManifestUnavailable{"down", true}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base_event_progress("i", c.event), c.expected) << int(c.event.discriminant());

    // The handler has to apply the same mapping to live events: LoadLibraries reaches the listener
    // and LoadClient does not, so two events leave one record.
    std::vector<InstanceProgress> seen;
    LaunchInstallHandler handler{"i", [&](const InstanceProgress& p) { seen.push_back(p); }, {}};
    VanillaProgressHandler vanilla(handler);
    E load{E::LoadLibraries{}};
    E other{E::LoadClient{}};
    vanilla.on_event(load);
    vanilla.on_event(other);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(InstallProgress, LoaderEventsBecomeLoaderProgress) {
    using E = mossbell::InstallEvent;
    using L = mossbell::LoaderEvents;
    // The coordinate carries a classifier, "fatjar", which must still be there when it is written
    // back into the message.
    const auto processor =
        *mossbell::parse_Gav("net.neoforged.installertools:installertools:2.1.2:fatjar");
    // The start of a step is announced and its end is not, so the "Fetched" events give nothing.
    // The processor's second value does not appear in its message. FetchLoader belongs to the
    // Fabric mapping and is silent here.
    const std::pair<E, std::optional<std::string>> forge[] = {
        {{L::Installing{mossbell::ForgeInstallReason::MissingUniversal}}, "Installing mod loader"},
        {{L::FetchInstaller{"47.1.100"}}, "Fetching NeoForge installer 47.1.100"},
        {{L::FetchedInstaller{"47.1.100"}}, std::nullopt},
        {{L::InstallingGame{}}, "Installing base game"},
        {{L::FetchLibraries{}}, "Fetching loader libraries"},
        {{L::FetchedLibraries{}}, std::nullopt},
        {{L::RunProcessor{processor, "DOWNLOAD_MOJMAPS"}},
         "Running processor net.neoforged.installertools:installertools:2.1.2:fatjar"},
        {{L::Installed{}}, "Mod loader installed"},
        {{L::FetchLoader{"1.20.1", "0.16.14"}}, std::nullopt},
    };
    for (const auto& [event, message] : forge) {
        auto record = forge_event_progress("i", event);
        // This has to be an ASSERT: it guarantees that both sides are filled or both empty, so the
        // single test on the next line is enough before either is dereferenced.
        ASSERT_EQ(record.has_value(), message.has_value()) << int(event.discriminant());
        if (!record) continue;
        EXPECT_EQ(record->message, *message);
        EXPECT_EQ(record->stage, ProgressStage::InstallingLoader);
    }
    // An event that is not a loader's own goes through the base mapping, so the plain game install
    // inside a loader install reports as usual.
    EXPECT_EQ(forge_event_progress("i", {E::LoadLibraries{}})->message, "Resolving libraries");

    // The event gives the game version first and the loader version second; the message turns them
    // round.
    auto fetch = fabric_event_progress("i", {L::FetchLoader{"1.20.1", "0.16.14"}});
    ASSERT_TRUE(fetch);
    EXPECT_EQ(*fetch, (InstanceProgress{"i", ProgressStage::InstallingLoader,
                                        "Fetching loader 0.16.14 for 1.20.1"}));
    EXPECT_FALSE(fabric_event_progress("i", {L::FetchedLoader{"1.20.1", "0.16.14"}}));
    // Forge reports "Mod loader installed" for this same event, so the two mappings cannot be
    // swapped or merged without a visible change.
    EXPECT_FALSE(fabric_event_progress("i", {L::Installed{}}));
    // The base mapping ignores loader events, so they are lost unless the matching loader mapping
    // is used.
    EXPECT_FALSE(base_event_progress("i", {L::FetchLoader{"1.20.1", "0.16.14"}}));
    EXPECT_EQ(fabric_event_progress("i", {E::FetchVersion{"1.20.1"}})->message, "Fetching 1.20.1");
}

TEST(InstallProgress, CancelledInstallsAreCancellationsAndOthersShowTheirRendering) {
    using B = mossbell::BaseError;
    // A cancel can arrive in two forms: as an error of its own, or as a download whose batch
    // carries the cancelled flag. Both have to become Cancelled, or a user's stop would be shown
    // as a failure.
    mossbell::BatchResult stopped;
    stopped.cancelled = true;
    mossbell::BatchResult failed;
    failed.errors = 1;
    EXPECT_TRUE(installer_error_to_core_error({B{B::DownloadResourcesCancelled{}}})
                    .is(CoreError::Kind::Cancelled));
    EXPECT_TRUE(
        installer_error_to_core_error({B{B::Download{stopped}}}).is(CoreError::Kind::Cancelled));
    // The same Download error with one failed file and no cancelled flag is a true failure, so the
    // flag decides and not the error's type.
    CoreError download = installer_error_to_core_error({B{B::Download{failed}}});
    EXPECT_TRUE(download.is(CoreError::Kind::Process));
    CoreError missing = installer_error_to_core_error({B{B::VersionNotFound{"1.20.1"}}});
    // A base error is rendered inside "Base(...)", while the installer's own error further down
    // stands without a wrapper. The text after the prefix is that rendering, with the version in
    // quotes.
    EXPECT_EQ(missing.message(),
              "the launcher process failed: Base(VersionNotFound { version: \"1.20.1\" })");
    CoreError lwjgl =
        installer_error_to_core_error({mossbell::MojangError::LwjglFixNotFound{"1.8.9"}});
    EXPECT_EQ(lwjgl.message(),
              "the launcher process failed: LwjglFixNotFound { version: \"1.8.9\" }");
}

TEST(LaunchArguments, JvmOrderQuickPlayAndLoaderChoice) {
    Instance instance;
    instance.max_memory_mb = 4096;
    instance.extra_jvm_args = {"-Dspaced value=1", "-XX:+UseG1GC"};
    LauncherSettings settings;
    // Only the maximum is set on the instance, so the minimum of 1024 comes from the settings.
    settings.default_min_memory_mb = 1024;
    // The order is memory, the launcher's own flags, the instance's extra arguments and last the
    // ones passed in, here the library path and class path. "-Dspaced value=1" stays a single
    // argument in spite of its blank, because nothing is joined into a command line and split
    // again.
    EXPECT_EQ(launch_jvm_args(instance, settings, {"-Djava.library.path=/n", "-cp", "a:b"}),
              (std::vector<std::string>{"-Xmx4096M", "-Xms1024M", "-Druradorazuro.skip=true",
                                        "-Djdk.attach.allowAttachSelf=true", "-Dspaced value=1",
                                        "-XX:+UseG1GC", "-Djava.library.path=/n", "-cp", "a:b"}));

    EXPECT_TRUE(quick_play_args(std::nullopt).empty());
    // The address is passed on whole, port included, as one argument after its flag.
    EXPECT_EQ(quick_play_args(QuickPlay{QuickPlay::Server{"mc.example.net:25565"}}),
              (std::vector<std::string>{"--quickPlayMultiplayer", "mc.example.net:25565"}));
    EXPECT_EQ(quick_play_args(QuickPlay{QuickPlay::World{"New World"}}),
              (std::vector<std::string>{"--quickPlaySingleplayer", "New World"}));

    using K = LoaderChoice::Kind;
    // A carried version beats the instance's own: 47.2.0 with 21.1.5 carried gives 21.1.5. An
    // exact version of nothing but blanks is treated as if none was chosen and becomes Stable, so
    // no installer is asked for a blank version.
    const std::tuple<LoaderVersion, std::optional<std::string>, LoaderChoice> cases[] = {
        {LoaderVersion::stable(), std::nullopt, {K::Stable, ""}},
        {LoaderVersion::unstable(), std::nullopt, {K::Unstable, ""}},
        {LoaderVersion::exact("47.2.0"), std::nullopt, {K::Exact, "47.2.0"}},
        {LoaderVersion::exact("  "), std::nullopt, {K::Stable, ""}},
        {LoaderVersion::exact("47.2.0"), "21.1.5", {K::Exact, "21.1.5"}},
    };
    for (const auto& [version, carried, expected] : cases) {
        instance.loader_version = version;
        EXPECT_EQ(loader_choice(instance, carried), expected) << version.version;
    }
}

}  // namespace
}  // namespace vexora
