/*
 * Checks the exact JSON written for instance progress and the stage chosen for each numbered pack
 * phase.
 */
#include "app/frame/progress_events.hpp"

#include <gtest/gtest.h>

#include "json/value.hpp"

namespace app {
namespace {

TEST(InstanceProgress, JsonForm) {
    EXPECT_EQ(
        serialize_InstanceProgress({"my-pack", ProgressStage::PreparingJvm, "Java 17", 0, 0}),
        R"({"instance_id":"my-pack","stage":"preparing_jvm","message":"Java 17","current":0,"total":0})");
    // Holds quotes, a backslash and a line break. The text is parsed back and compared, so any
    // valid escaping passes as long as the message survives.
    std::string tricky = "say \"hi\"\\\nnext";
    auto text =
        serialize_InstanceProgress({"__install__", ProgressStage::Downloading, tricky, 3, 40});
    auto back = json::parse_value(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->find("message")->as_string(), tricky);
}

TEST(InstanceProgress, PackPhasesMapToStages) {
    // Phases 1 to 3 share one stage. The unknown phase 9 also counts as syncing and is not an
    // error.
    const std::pair<std::uint8_t, ProgressStage> cases[] = {
        {0, ProgressStage::CheckingUpdates}, {1, ProgressStage::SyncingModpack},
        {2, ProgressStage::SyncingModpack},  {3, ProgressStage::SyncingModpack},
        {4, ProgressStage::Running},         {9, ProgressStage::SyncingModpack},
    };
    for (auto [phase, stage] : cases) {
        auto p = from_pack_progress("a", {"m", 1, 2, phase});
        EXPECT_EQ(p.stage, stage) << int(phase);
        EXPECT_EQ(p.instance_id, "a");
        EXPECT_EQ(p.current, 1u);
        EXPECT_EQ(p.total, 2u);
    }
}

}  // namespace
}  // namespace app
