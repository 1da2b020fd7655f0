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

#include "json/value.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace app {
namespace {

struct Frame {
    std::uint32_t opcode;
    std::string body;
};

bool read_n(int fd, char* p, std::size_t n) {
    while (n > 0) {
        ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

void send_frame(int fd, std::uint32_t opcode, const std::string& body) {
    std::string out;
    for (std::uint32_t v : {opcode, static_cast<std::uint32_t>(body.size())})
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    out += body;
    ASSERT_EQ(::send(fd, out.data(), out.size(), MSG_NOSIGNAL), static_cast<ssize_t>(out.size()));
}

// A stand-in Discord client on discord-ipc-0 of a fresh XDG_RUNTIME_DIR. It serves one connection,
// records every frame and, when `answer`, replies to each; it ends when the launcher hangs up.
class FakeDiscord {
public:
    explicit FakeDiscord(bool answer) {
        env_.set("XDG_RUNTIME_DIR", dir_.path().string());
        env_.set("TMPDIR", dir_.path().string());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string path = (dir_.path() / "discord-ipc-0").string();
        std::strcpy(addr.sun_path, path.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this, answer] {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            for (;;) {
                unsigned char header[8];
                if (!read_n(fd, reinterpret_cast<char*>(header), 8)) break;
                auto u32 = [&](int at) {
                    return header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
                           (static_cast<std::uint32_t>(header[at + 3]) << 24);
                };
                Frame f{u32(0), std::string(u32(4), '\0')};
                if (!read_n(fd, f.body.data(), f.body.size())) break;
                frames_.push_back(f);
                if (answer) send_frame(fd, 1, R"({"cmd":"DISPATCH","evt":"READY"})");
            }
            ::close(fd);
        });
    }
    ~FakeDiscord() { finish(); }
    // Waits for the launcher to hang up; the frames are then complete.
    const std::vector<Frame>& finish() {
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return frames_;
    }

private:
    test_kit::TempDir dir_;
    test_kit::ScopedEnv env_;
    int listener_ = -1;
    std::thread thread_;
    std::vector<Frame> frames_;
};

json::Value parsed(const std::string& text) {
    auto v = json::parse_value(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v ? *v : json::Value();
}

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
    set_game_presence(slot, &instance, "1234567890123456789");
    clear_presence(slot);
    EXPECT_FALSE(slot.with([](auto& c) { return bool(c); }));
    const auto& frames = discord.finish();

    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].opcode, 0u);
    EXPECT_EQ(parsed(frames[0].body), parsed(R"({"v":1,"client_id":"1234567890123456789"})"));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(frames[i].opcode, 1u);
        json::Value request = parsed(frames[i].body);
        EXPECT_EQ(at(request, {"cmd"}).as_string(), "SET_ACTIVITY");
        EXPECT_EQ(at(request, {"args", "pid"}).as_unsigned(), static_cast<std::uint64_t>(::getpid()));
        EXPECT_EQ(at(request, {"nonce"}).kind(), json::Value::Kind::String);
    }
    EXPECT_NE(at(parsed(frames[1].body), {"nonce"}), at(parsed(frames[2].body), {"nonce"}));
    EXPECT_EQ(at(parsed(frames[1].body), {"args", "activity"}), parsed(idle_activity_json()));
    json::Value game = at(parsed(frames[2].body), {"args", "activity"});
    EXPECT_EQ(at(game, {"details"}).as_string(), "Playing Sky Pack");
    EXPECT_EQ(at(game, {"assets", "small_text"}).as_string(), "Sky Pack");
    EXPECT_EQ(at(game, {"timestamps", "start"}).kind(), json::Value::Kind::Unsigned);
    EXPECT_EQ(at(parsed(frames[3].body), {"args"}).find("activity"), nullptr);
}

TEST(Presence, ActivitiesFollowTheInstance) {
    EXPECT_EQ(parsed(idle_activity_json()),
              parsed(std::string(R"({"state":"Idle","details":"In the launcher",)") +
                     R"("assets":{"large_image":"logo","large_text":"Vexorane Launcher"},"buttons":[)" +
                     R"({"label":"Website","url":")" + std::string(vexora::build::kProjectUrl) + R"("},)" +
                     R"({"label":"Discord","url":")" + std::string(vexora::build::kProjectUrl) + R"(/discord"}]})"));

    json::Value unreadable = parsed(game_activity_json(nullptr, 77));
    EXPECT_EQ(at(unreadable, {"details"}).as_string(), "Playing Minecraft");
    EXPECT_EQ(at(unreadable, {"state"}).as_string(), "In game");
    EXPECT_EQ(at(unreadable, {"timestamps", "start"}).as_unsigned(), 77u);
    EXPECT_EQ(at(unreadable, {"assets"}).find("small_image"), nullptr);

    struct Case {
        vexora::PackSource pack;
        std::optional<std::string> icon;
        std::string label, url;
        bool small;
    };
    std::string site(vexora::build::kProjectUrl);
    std::vector<Case> cases = {
        {{vexora::PackSource::Modrinth{"abc", "v"}}, "/home/u/icon.png", "View modpack", "https://modrinth.com/modpack/abc",
         false},
        {{vexora::PackSource::Modrinth{}}, "http", "Website", site, true},
        {{vexora::PackSource::Curseforge{"99", "1"}}, "HTTPS://x", "View modpack", "https://www.curseforge.com/projects/99",
         false},
        {{vexora::PackSource::Packwiz{}}, "htt", "Website", site, false},
        {{vexora::PackSource::None{}}, std::nullopt, "Website", site, false},
    };
    for (const Case& c : cases) {
        vexora::Instance instance;
        instance.name = "N";
        instance.pack = c.pack;
        instance.icon = c.icon;
        json::Value a = parsed(game_activity_json(&instance, 1));
        SCOPED_TRACE(c.url + " " + c.icon.value_or("-"));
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
    env.set("XDG_RUNTIME_DIR", dir.path().string());
    env.set("TMPDIR", dir.path().string());
    PresenceSlot slot;
    set_idle_presence(slot, "1");
    set_game_presence(slot, nullptr, "1");
    EXPECT_FALSE(slot.with([](auto& c) { return bool(c); }));
    clear_presence(slot);
}

TEST(Presence, SilentServerDoesNotHoldTheUpdate) {
    FakeDiscord discord(false);
    PresenceSlot slot;
    set_idle_presence(slot, "1");  // returns once the receive time-out gives up
    EXPECT_FALSE(slot.with([](auto& c) { return bool(c); }));
    const auto& frames = discord.finish();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0u);
}

}  // namespace
}  // namespace app
