/*
 * Checks that a LinkedStop passes a stop on from its parent's token but not back to the parent's
 * source.
 */
#include "runtime/stop.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace runtime {
namespace {

TEST(LinkedStop, FollowsItsParentButStopsAloneWithoutStoppingIt) {
    StopSource parent;
    LinkedStop child(parent.get_token());
    const StopToken token = child.token();
    EXPECT_FALSE(token.stop_requested());
    parent.request_stop();
    // The token was taken before the stop, so it must reflect the current state, not the one it
    // was made in.
    EXPECT_TRUE(token.stop_requested());

    StopSource other;
    LinkedStop own(other.get_token());
    own.request_stop();
    EXPECT_TRUE(own.token().stop_requested());
    EXPECT_FALSE(other.stop_requested());
}

TEST(LinkedStop, AParentAlreadyStoppedOrNeverStoppingIsFollowed) {
    StopSource stopped;
    stopped.request_stop();
    // The stop came before the link, so no later request is there to pass on.
    EXPECT_TRUE(LinkedStop(stopped.get_token()).stop_requested());

    // A default token cannot stop: the child stops only when asked itself.
    std::optional<LinkedStop> free(std::in_place, StopToken{});
    EXPECT_FALSE(free->stop_requested());
    free->request_stop();
    EXPECT_TRUE(free->stop_requested());
}

}  // namespace
}  // namespace runtime
