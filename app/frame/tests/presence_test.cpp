/*
 * Runs the presence calls against a fake Discord server and checks the frames it received, then
 * checks the activity JSON on its own, without a connection. The slot carries the connection from
 * one call to the next: the first successful set fills it, later calls reuse it, and
 * clear_presence empties it. The tests look inside through slot.with. Frames are read only after
 * finish(), which ends the exchange. Bodies are parsed first, so the checks compare JSON values
 * and not their spelling.
 */
#include "app/frame/presence.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/fake_discord.hpp"
#include "json/value.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace app {
namespace {

using testing::FakeDiscord;
using testing::Frame;

// Text that does not parse is recorded as a failure, but the test goes on with a default value
// instead of reading an empty optional.
json::Value parsed(const std::string& text) {
    auto v = json::parse_value(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v ? *v : json::Value();
}

// Follows one key per step and stops at the first that is absent. The result points into `v`, or
// to a shared default value when a key is absent, so a chain of lookups never meets a null
// pointer. With a temporary `v` the result is good only until the end of that statement.
const json::Value& at(const json::Value& v, std::initializer_list<std::string_view> keys) {
    static const json::Value missing;
    const json::Value* cur = &v;
    for (auto k : keys) {
        cur = cur->find(k);
        if (!cur) return missing;
    }
    return *cur;
}

TEST(Presence, HandshakeThenActivitiesThenClearWithoutActivity) {
    FakeDiscord discord(true);
    PresenceSlot slot;
    vexora::Instance instance;
    instance.name = "Sky Pack";
    instance.icon = "https://example.net/icon.png";
    instance.pack.value = vexora::PackSource::Curseforge{"4242", "1"};
    set_idle_presence(slot, "1234567890123456789");
    set_game_presence(slot, &instance, platform::default_endpoints(), "1234567890123456789");
    clear_presence(slot);
    EXPECT_FALSE(slot.with([](auto& c) { return bool(c); }));
    const auto& frames = discord.finish();

    // Three calls give four frames: one handshake with opcode 0, then idle, game and clear with
    // opcode 1. A new connection for each call would give six. The assertion stops the test here
    // because the frames are indexed below.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].opcode, 0u);
    EXPECT_EQ(parsed(frames[0].body), parsed(R"({"v":1,"client_id":"1234567890123456789"})"));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(frames[i].opcode, 1u);
        json::Value request = parsed(frames[i].body);
        EXPECT_EQ(at(request, {"cmd"}).as_string(), "SET_ACTIVITY");
        EXPECT_EQ(at(request, {"args", "pid"}).as_unsigned(),
                  static_cast<std::uint64_t>(::getpid()));
        EXPECT_EQ(at(request, {"nonce"}).kind(), json::Value::Kind::String);
    }
    // Two requests on one connection must not share a nonce.
    EXPECT_NE(at(parsed(frames[1].body), {"nonce"}), at(parsed(frames[2].body), {"nonce"}));
    EXPECT_EQ(at(parsed(frames[1].body), {"args", "activity"}), parsed(idle_activity_json()));
    // Copied into a value, since the parsed document it comes from is gone after this statement.
    json::Value game = at(parsed(frames[2].body), {"args", "activity"});
    EXPECT_EQ(at(game, {"details"}).as_string(), "Playing Sky Pack");
    EXPECT_EQ(at(game, {"assets", "small_text"}).as_string(), "Sky Pack");
    // The call takes no start time, so only the kind of the number can be checked here; the exact
    // value is checked below with game_activity_json.
    EXPECT_EQ(at(game, {"timestamps", "start"}).kind(), json::Value::Kind::Unsigned);
    // Clearing is the same command with the activity left out. The loop has already found a pid
    // under args, so a null here can only mean that activity is absent.
    EXPECT_EQ(at(parsed(frames[3].body), {"args"}).find("activity"), nullptr);
}

TEST(Presence, ActivitiesFollowTheInstance) {
    EXPECT_EQ(
        parsed(idle_activity_json()),
        parsed(std::string(R"({"state":"Idle","details":"In the launcher",)") +
               R"("assets":{"large_image":"logo","large_text":"Vexorane Launcher"},"buttons":[)" +
               R"({"label":"Website","url":")" + std::string(vexora::build::kProjectUrl) +
               R"("},)" + R"({"label":"Discord","url":")" +
               std::string(vexora::build::kProjectUrl) + R"(/discord"}]})"));

    // The pack sites are settings: what endpoints.json names, else the real sites.
    platform::Endpoints endpoints = platform::default_endpoints();
    // Addresses unlike the defaults show that the links are built from the settings: site /mr and
    // project abc give /mr/modpack/abc.
    endpoints.modrinth_site = "http://127.0.0.1:9/mr";
    endpoints.curseforge_web = "http://127.0.0.1:9/cf";

    // With no instance the text falls back to the game's name, and the start time passed in, 77,
    // comes out unchanged.
    json::Value unreadable = parsed(game_activity_json(nullptr, 77, endpoints));
    EXPECT_EQ(at(unreadable, {"details"}).as_string(), "Playing Minecraft");
    EXPECT_EQ(at(unreadable, {"state"}).as_string(), "In game");
    EXPECT_EQ(at(unreadable, {"timestamps", "start"}).as_unsigned(), 77u);
    EXPECT_EQ(at(unreadable, {"assets"}).find("small_image"), nullptr);

    // One pack source and icon, with the first button expected from them; `small` tells whether
    // small_image and small_text are both present or both absent.
    struct Case {
        vexora::PackSource pack;
        std::optional<std::string> icon;
        std::string label, url;
        bool small;
    };
    std::string site(vexora::build::kProjectUrl);
    std::vector<Case> cases = {
        {{vexora::PackSource::Modrinth{"abc", "v"}},
         "/home/u/icon.png",
         "View modpack",
         "http://127.0.0.1:9/mr/modpack/abc",
         false},
        {{vexora::PackSource::Modrinth{}}, "http", "Website", site, true},
        {{vexora::PackSource::Curseforge{"99", "1"}},
         "HTTPS://x",
         "View modpack",
         "http://127.0.0.1:9/cf/projects/99",
         false},
        {{vexora::PackSource::Packwiz{}}, "htt", "Website", site, false},
        {{vexora::PackSource::None{}}, std::nullopt, "Website", site, false},
    };
    for (const Case& c : cases) {
        vexora::Instance instance;
        instance.name = "N";
        instance.pack = c.pack;
        instance.icon = c.icon;
        json::Value a = parsed(game_activity_json(&instance, 1, endpoints));
        SCOPED_TRACE(c.url + " " + c.icon.value_or("-"));
        // Both buttons are indexed below, so a wrong count ends the test here.
        ASSERT_EQ(at(a, {"buttons"}).items().size(), 2u);
        EXPECT_EQ(at(at(a, {"buttons"}).items()[0], {"label"}).as_string(), c.label);
        EXPECT_EQ(at(at(a, {"buttons"}).items()[0], {"url"}).as_string(), c.url);
        EXPECT_EQ(at(at(a, {"buttons"}).items()[1], {"label"}).as_string(), "Discord");
        EXPECT_EQ(at(a, {"assets"}).find("small_image") != nullptr, c.small);
        EXPECT_EQ(at(a, {"assets"}).find("small_text") != nullptr, c.small);
    }
}

TEST(Presence, NoSocketLeavesTheSlotEmpty) {
    test_kit::TempDir dir;
    test_kit::ScopedEnv env;
    // Both variables name an empty folder, so a lookup through them finds no socket, even on a
    // machine where Discord is running.
    env.set("XDG_RUNTIME_DIR", dir.path().string());
    env.set("TMPDIR", dir.path().string());
    PresenceSlot slot;
    set_idle_presence(slot, "1");
    set_game_presence(slot, nullptr, platform::default_endpoints(), "1");
    EXPECT_FALSE(slot.with([](auto& c) { return bool(c); }));
    // Clearing a slot that was never filled must simply return.
    clear_presence(slot);
}

TEST(Presence, SilentServerDoesNotHoldTheUpdate) {
    FakeDiscord discord(false);
    PresenceSlot slot;
    set_idle_presence(slot, "1");  // returns once the receive time-out gives up
    EXPECT_FALSE(slot.with([](auto& c) { return bool(c); }));
    const auto& frames = discord.finish();
    // Only the handshake arrives: without a reply to it the activity is not sent, and the
    // connection is not kept in the slot.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0u);
}

}  // namespace
}  // namespace app
