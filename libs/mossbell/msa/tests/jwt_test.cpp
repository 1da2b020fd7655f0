#include "mossbell/msa/jwt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_services.hpp"

namespace mossbell {
namespace {

using testing::base64url;

TEST(JwtClaims, SegmentsAndExpiry) {
    const std::string header = base64url(R"({"alg":"HS256"})");
    const std::string claims = R"({"exp":1000,"xuid":"1"})";
    const std::string good = header + "." + base64url(claims) + ".anything at all";
    struct Case {
        std::string token;
        std::int64_t now;
        std::string fault;  // empty: the claims come back
    };
    const std::vector<Case> cases = {
        {good, 1000, ""},
        {good, 1060, ""},
        {good, 1061, "the token has expired"},
        {header + "." + base64url(R"({"exp":1000.5})") + ".", 1000, ""},
        {header + "." + base64url(R"({"exp":"1000"})") + ".", 0, "claim `exp` is not a number"},
        {header + "." + base64url(R"({"xuid":"1"})") + ".", 0, "missing claim `exp`"},
        {header + "." + base64url(R"([1000])") + ".", 0, "the claims segment is not a JSON object"},
        {header + "." + base64url(claims) + "=.", 0, "the claims segment is not base64url"},
        {base64url("{") + "." + base64url(claims) + ".", 0,
         "the header segment is not a JSON object"},
        {"", 0, "the token does not have three segments"},
        {header + "." + base64url(claims), 0, "the token does not have three segments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        auto got = jwt_claims(c.token, c.now);
        if (c.fault.empty()) {
            ASSERT_TRUE(got) << got.error();
        } else {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error(), c.fault);
        }
    }
    EXPECT_EQ(jwt_claims(good, 0).value(), claims);
}

}  // namespace
}  // namespace mossbell
