/*
 * Pins, as whole strings, the event names and JSON payloads that modpack and pack jobs send as
 * their last event, and those of the preflight and progress events.
 */
#include "app/frame/modpack_events.hpp"

#include <gtest/gtest.h>

#include "app/frame/jobs.hpp"
#include "app/testing/test_doubles.hpp"

namespace app {
namespace {

using vexora::CoreError;

TEST(ModpackEvents, OutcomeRuleAndPayloads) {
    // A job's last event, as the modpack jobs make it from their outcome.
    const auto last = [](const JobEvent& event) { return std::pair{event.name, event.payload}; };
    // Three outcomes are covered: success, a cancel, which sets cancelled and leaves error null,
    // and another failure, which gives its message with cancelled false.
    const std::vector<std::pair<std::string, std::string>> done = {
        last(job_event("modpack://done", modpack_done("a", {}))),
        last(job_event("modpack://done",
                       modpack_done("a", std::unexpected(CoreError::cancelled())))),
        last(job_event("modpack://done",
                       modpack_done("a", std::unexpected(CoreError::modpack("say \"no\""))))),
        last(job_event("pack://done", pack_done(std::unexpected(CoreError::cancelled())))),
        last(job_event("pack://done", pack_done(std::unexpected(CoreError::modpack("x"))))),
    };
    // Key order and spacing count here, and the quotes in the message must come out escaped.
    const std::vector<std::pair<std::string, std::string>> want_done = {
        {"modpack://done", R"({"instance_id":"a","error":null,"cancelled":false})"},
        {"modpack://done", R"({"instance_id":"a","error":null,"cancelled":true})"},
        {"modpack://done",
         R"({"instance_id":"a","error":"modpack error: say \"no\"","cancelled":false})"},
        {"pack://done", R"({"instance":null,"error":null,"cancelled":true})"},
        {"pack://done", R"({"instance":null,"error":"modpack error: x","cancelled":false})"},
    };
    EXPECT_EQ(done, want_done);

    testing::RecordingEvents events;
    (void)emit_pack_preflight(events, {"download", 5, 10, 0});
    (void)emit_pack_progress(events, "pack://progress", "__install__", {"Modpack ready", 0, 0, 4});
    // The fourth value of each input, 0 and 4, does not reach the payload: {"Modpack ready", 0, 0,
    // 4} gives current 0 and total 0. The stage "running" is not in that input; emit_pack_progress
    // adds it.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"pack://preflight", R"({"stage":"download","current":5,"total":10})"},
        {"pack://progress",
         R"({"instance_id":"__install__","stage":"running","message":"Modpack ready","current":0,"total":0})"},
    };
    EXPECT_EQ(events.all(), want);
}

}  // namespace
}  // namespace app
