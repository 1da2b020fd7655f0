#include "mossbell/msa/auth_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mossbell/msa/requests.hpp"

namespace mossbell {
namespace {

TEST(AuthError, DisplayAndDebugRenderings) {
    struct Case {
        AuthError error;
        std::string text;
        std::string debug;
    };
    const std::vector<Case> cases = {
        {{AuthError::Declined{}}, "declined", "Declined"},
        {{AuthError::TimedOut{}}, "timed out", "TimedOut"},
        {{AuthError::OutdatedToken{}}, "outdated token", "OutdatedToken"},
        {{AuthError::DoesNotOwnGame{}}, "does not own the game", "DoesNotOwnGame"},
        {{AuthError::InvalidStatus{503}}, "invalid status: 503", "InvalidStatus(503)"},
        {{AuthError::RefreshRejected{"AADSTS70000: \"revoked\""}},
         "refresh token rejected: AADSTS70000: \"revoked\"",
         R"(RefreshRejected("AADSTS70000: \"revoked\""))"},
        {{AuthError::Unknown{"Invalid or incoherent display claims."}},
         "unknown: Invalid or incoherent display claims.",
         R"(Unknown("Invalid or incoherent display claims."))"},
        {{AuthError::Unknown{"a\\b\nc\x01"}}, "unknown: a\\b\nc\x01", R"(Unknown("a\\b\nc\u{1}"))"},
        {internal(RequestFailed{"Couldn't connect to server"}),
         "internal: Couldn't connect to server",
         R"(Internal(Request("Couldn't connect to server")))"},
        {internal(
             DecodeFailed{"struct MsTokenSuccess", "missing field `scope` at line 1 column 2"}),
         "internal: struct MsTokenSuccess: missing field `scope` at line 1 column 2",
         R"(Internal(Decode { what: "struct MsTokenSuccess", message: "missing field `scope` at line 1 column 2" }))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debug);
        EXPECT_EQ(c.error.to_string(), c.text);
        EXPECT_EQ(c.error.debug(), c.debug);
    }
}

TEST(AuthError, ReaderMessagesLoseTheirValues) {
    EXPECT_EQ(
        without_values(
            R"(access_token: invalid type: integer `42`, expected a string at line 1 column 9)"),
        "access_token: invalid type: an integer, expected a string at line 1 column 9");
    EXPECT_EQ(
        without_values(R"(invalid type: string "se\"cr\\et", expected struct MsTokenSuccess)"),
        "invalid type: a string, expected struct MsTokenSuccess");
    EXPECT_EQ(without_values("x: invalid type: floating point `1.5`, expected u32; boolean `true`"),
              "x: invalid type: a number, expected u32; a boolean");
    EXPECT_EQ(without_values("missing field `refresh_token` at line 1 column 3"),
              "missing field `refresh_token` at line 1 column 3");
}

}  // namespace
}  // namespace mossbell
