#include "vexora-core/server_ping/srv_lookup.hpp"

#include <gtest/gtest.h>

namespace vexora {
namespace {

TEST(SrvAnswer, TakesTheFirstUsableSrvRecord) {
    const std::pair<std::string_view, std::optional<SrvTarget>> cases[] = {
        {R"({"Answer":[{"type":33,"data":"0 5 25570 play.example.org."}]})",
         SrvTarget{"play.example.org", 25570}},
        // Other records and unusable SRV data are passed over; priority and weight are not sorted
        // by.
        {R"({"Answer":[7,{"type":5,"data":"alias.example.org."},{"type":"33","data":"0 0 1 a."},)"
         R"({"type":33.0,"data":"0 0 2 b."},{"type":33,"data":"0 5 25570"},)"
         R"({"type":33,"data":"0 5 99999 c."},{"type":33,"data":"0 5 25570 ..."},)"
         R"({"type":33,"data":"9 9 +25571\u00a0d.example.org.."},{"type":33,"data":"0 0 1 e."}]})",
         SrvTarget{"d.example.org", 25571}},
        // An SRV record without a data text ends the walk.
        {R"({"Answer":[{"type":33},{"type":33,"data":"0 5 25570 play.example.org."}]})",
         std::nullopt},
        {R"({"Answer":[{"type":33,"data":["0 5 25570 a."]},{"type":33,"data":"0 5 1 b."}]})",
         std::nullopt},
        {R"({"Status":3})", std::nullopt},
        {R"({"Answer":{"type":33,"data":"0 5 25570 a."}})", std::nullopt},
        {R"([{"type":33,"data":"0 5 25570 a."}])", std::nullopt},
        {R"(<html>)", std::nullopt},
    };
    for (const auto& [body, target] : cases)
        EXPECT_EQ(srv_target_from_answer(body), target) << body;
}

}  // namespace
}  // namespace vexora
