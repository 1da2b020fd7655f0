// The status rules of an instance's pack, from its install state and its fetched pack.toml.
#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "vexora-core/modpack/modpack_status.hpp"

namespace vexora {
namespace {

// Builds an install state whose game and loader versions (1.20.1 and 47.1.0) differ from the
// pack's 1.21.1 and from the context versions used below, so the expected text shows which source
// a version came from. With has_files false the file map stays empty, which one of the catalog
// cases depends on.
packwiz::Manifest state_of(std::string version, bool complete, bool has_files) {
    packwiz::Manifest state;
    state.pack_version = std::move(version);
    state.complete = complete;
    if (has_files) state.files["mods/a.jar"] = {"h", "sha1"};
    state.minecraft_version = "1.20.1";
    state.neoforge_version = "47.1.0";
    return state;
}

// Compares the whole status for nine mixes of state, pack and context. With a pack, an update is
// due when the installed version differs from the pack's or the install is unfinished. Without
// one, the latest version repeats the installed one, so an update is due only for an unfinished
// install that has files on record.
TEST(ModpackStatusRules, UpdateDueAndVersionsByPackAndState) {
    packwiz::Pack pack;
    pack.name = "Demo";
    pack.version = "2.0";
    pack.versions.minecraft = "1.21.1";
    packwiz::Pack no_game_version = pack;
    // The copy is taken first, so `pack` keeps its 1.21.1 and just the copy lacks a game version.
    no_game_version.versions.minecraft.reset();

    struct Case {
        const char* what;
        packwiz::Manifest state;
        const packwiz::Pack* pack;
        // The weakest source of the game version: it shows in the result just where there is
        // neither a pack nor a version in the state. Without a pack, state 1.20.1 and context 1.19
        // give 1.20.1.
        std::optional<std::string> context_version;
        const char* want;
    };
    const Case cases[] = {
        {"same version, complete", state_of("2.0", true, true), &pack, "1.19",
         R"({"installed_version":"2.0","latest_version":"2.0","name":"Demo","update_available":false,"complete":true,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        {"same version, unfinished", state_of("2.0", false, true), &pack, "1.19",
         R"({"installed_version":"2.0","latest_version":"2.0","name":"Demo","update_available":true,"complete":false,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        {"other version, complete", state_of("1.0", true, true), &pack, std::nullopt,
         R"({"installed_version":"1.0","latest_version":"2.0","name":"Demo","update_available":true,"complete":true,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        {"never installed", packwiz::Manifest{}, &pack, std::nullopt,
         R"({"installed_version":null,"latest_version":"2.0","name":"Demo","update_available":true,"complete":false,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        // The pack's versions win without falling back to the state's.
        {"pack without a game version", state_of("2.0", true, true), &no_game_version, "1.19",
         R"({"installed_version":"2.0","latest_version":"2.0","name":"Demo","update_available":false,"complete":true,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":null})"},
        {"catalog pack, no state", packwiz::Manifest{}, nullptr, "1.21.1",
         R"({"installed_version":null,"latest_version":"","name":"","update_available":false,"complete":false,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":"1.21.1"})"},
        {"catalog pack stopped part way", state_of("3.1", false, true), nullptr, "1.19",
         R"({"installed_version":"3.1","latest_version":"3.1","name":"","update_available":true,"complete":false,"failed":[],"failures":[],"neoforge_version":"47.1.0","minecraft_version":"1.20.1"})"},
        {"catalog pack, unfinished but no files", state_of("3.1", false, false), nullptr, "1.19",
         R"({"installed_version":"3.1","latest_version":"3.1","name":"","update_available":false,"complete":false,"failed":[],"failures":[],"neoforge_version":"47.1.0","minecraft_version":"1.20.1"})"},
        {"catalog pack, no versions anywhere", packwiz::Manifest{}, nullptr, std::nullopt,
         R"({"installed_version":null,"latest_version":"","name":"","update_available":false,"complete":false,"failed":[],"failures":[],"neoforge_version":null,"minecraft_version":null})"},
    };
    for (const auto& c : cases) {
        // Comparing the full compact text also pins the key order and the null written for an
        // absent version, which checks of single fields would miss.
        EXPECT_EQ(json::to_text(status_from_state(c.state, c.pack, c.context_version),
                                json::Layout::Compact),
                  c.want)
            << c.what;
    }
}

// The paths run b before a, so a step that sorted either list would show up here.
TEST(ModpackStatusRules, FailuresKeepTheirOrderAndAreEscaped) {
    packwiz::Manifest state;
    state.failed = {"mods/b.jar", "mods/a.jar"};
    state.failures = {{"mods/b.jar", "said \"no\"\nthen left"}, {"mods/a.jar", "404"}};
    const ModpackStatus status = status_from_state(state, nullptr, std::nullopt);
    EXPECT_EQ(status.failed, state.failed);
    const std::string text = json::to_text(status, json::Layout::Compact);
    // Backslashes in this raw string are literal characters, so the quotes and the line break of
    // the reason must come out escaped.
    EXPECT_NE(
        text.find(
            R"("failed":["mods/b.jar","mods/a.jar"],"failures":[{"path":"mods/b.jar","reason":"said \"no\"\nthen left"},{"path":"mods/a.jar","reason":"404"}])"),
        std::string::npos)
        << text;
}

}  // namespace
}  // namespace vexora
