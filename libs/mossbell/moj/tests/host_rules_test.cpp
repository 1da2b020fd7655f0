// The rules against the running machine's identity as the installer takes it from the platform
// layer; the rules themselves are tested with their records (mossbell/moj_records).
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "json/codec.hpp"
#include "mossbell/moj_records/rules.hpp"
#include "platform/host.hpp"

namespace mossbell {
namespace {

std::optional<RuleList> rules(std::string_view text) {
    auto r = json::read_text<std::optional<RuleList>>(text);
    EXPECT_TRUE(r) << r.error().to_string();
    return r ? *r : std::nullopt;
}

TEST(RuleEvaluation, TheRunningHostIsLinux) {
    auto list = rules(R"([{"action":"allow","os":{"name":"linux"}}])");
    EXPECT_TRUE(rules_allow(list, platform::host_identity(), {}));
}

}  // namespace
}  // namespace mossbell
