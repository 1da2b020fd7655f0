/*
 * Feeds literal answer texts to read_status_answer and compares the ServerStatus that comes out,
 * whole or field by field. Most tests go through read, which reports a failed parse together with
 * its text and then carries on with a default record. The last test goes the other way and pins
 * the exact compact JSON of two records.
 */
#include "vexora-core/server_ping/status_answer.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "vexora-core/server_ping/tests/print_status.hpp"

namespace vexora {
namespace {

ServerStatus with_error(std::string error) {
    ServerStatus status;
    status.error = std::move(error);
    return status;
}

// EXPECT_TRUE is used because a fatal ASSERT cannot stand in a function that returns a value; a
// loop over cases therefore goes on after a bad one.
ServerStatus read(std::string_view text) {
    auto status = read_status_answer(text);
    EXPECT_TRUE(status) << text << ": " << (status ? "" : status.error());
    return status ? *status : ServerStatus{};
}

TEST(StatusAnswer, FillsTheStatusFromTheAnswer) {
    // The texts join to "  Hi   there "; the leading spaces stay, the trailing one goes, and "§r"
    // is put in front. The version loses its colour code "§a".
    const ServerStatus status = read(
        R"({"description":{"text":"  Hi  ","extra":[" there "]},"version":{"name":"§aPaper 1.21","protocol":767},)"
        R"("players":{"online":3,"max":20,"sample":[]},"favicon":"data:image/png;base64,AAAA"})");
    EXPECT_EQ(status, (ServerStatus{true, "§r  Hi   there", "Paper 1.21", 3, 20,
                                    "data:image/png;base64,AAAA", 0, std::nullopt}));
    // Even a bare number counts as an online server, with every other field left at its default.
    ServerStatus bare;
    bare.online = true;
    EXPECT_EQ(read(R"(42)"), bare);
    // A text that brings its own code gets no "§r".
    EXPECT_EQ(read(R"({"description":"§cred  "})").motd, "§cred");
}

// Each count is judged alone. 9223372036854775807 is the largest value that fits, so one more
// reads as 0, and so does 1e2 although it is a whole number.
TEST(StatusAnswer, TakesPlayerCountsOnlyAsSigned64BitIntegers) {
    const std::pair<std::string_view, std::pair<std::int64_t, std::int64_t>> cases[] = {
        {R"({"players":{"online":-3,"max":20.5}})", {-3, 0}},
        {R"({"players":{"online":9223372036854775807,"max":9223372036854775808}})",
         {9223372036854775807, 0}},
        {R"({"players":{"online":-9223372036854775808,"max":1e2}})",
         {std::numeric_limits<std::int64_t>::min(), 0}},
        {R"({"players":{"online":"5","max":null}})", {0, 0}},
        {R"({"players":[1,2]})", {0, 0}},
        {R"({"players":{}})", {0, 0}},
    };
    for (const auto& [text, counts] : cases) {
        const ServerStatus status = read(text);
        EXPECT_EQ(std::pair(status.players_online, status.players_max), counts) << text;
    }
}

// The prefix is matched with its case, and an unfit favicon leaves the field empty without failing
// the answer.
TEST(StatusAnswer, PassesOnlyImageDataUrlsAsTheFavicon) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {R"({"favicon":"data:image/png;base64,iVBO"})", "data:image/png;base64,iVBO"},
        {R"({"favicon":"DATA:IMAGE/png;base64,iVBO"})", std::nullopt},
        {R"({"favicon":"https://example.org/icon.png"})", std::nullopt},
        {R"({"favicon":7})", std::nullopt},
    };
    for (const auto& [text, favicon] : cases) EXPECT_EQ(read(text).favicon, favicon) << text;
}

TEST(StatusAnswer, VersionNeedsANameText) {
    EXPECT_EQ(read(R"({"version":"1.21"})").version, std::nullopt);
    EXPECT_EQ(read(R"({"version":{"name":21}})").version, std::nullopt);
    // An empty name is still a name: it gives "" and not null.
    EXPECT_EQ(read(R"({"version":{"name":""}})").version, "");
}

TEST(StatusAnswer, ASyntaxErrorIsTheReadersMessage) {
    // The text is 11 characters long, so its end is reported at column 11.
    auto status = read_status_answer(R"({"players":)");
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "EOF while parsing a value at line 1 column 11");
}

TEST(ServerStatusRecord, WritesEveryKeyInOrderWithNulls) {
    EXPECT_EQ(json::to_text(with_error("connection timed out"), json::Layout::Compact),
              R"({"online":false,"motd":"","version":null,"players_online":0,"players_max":0,)"
              R"("favicon":null,"ping_ms":0,"error":"connection timed out"})");
    EXPECT_EQ(
        json::to_text(ServerStatus{true, "§r", "1.21", -3, 20, "data:image/png", 12, std::nullopt},
                      json::Layout::Compact),
        R"({"online":true,"motd":"§r","version":"1.21","players_online":-3,"players_max":20,)"
        R"("favicon":"data:image/png","ping_ms":12,"error":null})");
}

}  // namespace
}  // namespace vexora
