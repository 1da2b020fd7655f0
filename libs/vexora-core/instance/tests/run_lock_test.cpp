/*
 * Checks the claims that keep a running game and a pack write from using one instance at the same
 * time. A claim is held for as long as the returned object lives, so the tests keep it in a
 * variable and end it by leaving the scope. The result has two layers: an error names the use that
 * is in the way, and an empty value means there was no instance to claim.
 */
#include "vexora-core/instance/run_lock.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_kit/files.hpp"

namespace vexora {
namespace {

using Use = InstanceUse;

struct Folders {
    // Declared before data, which is initialised from it; the folder must exist for as long as the
    // claims below it.
    test_kit::TempDir dir{"run-lock"};
    path data = dir.path();
    Folders() {
        for (const char* id : {"a", "b"})
            std::filesystem::create_directories(data / "instances" / id);
    }
};

// Either use of an instance refuses both uses of it, naming the one that holds it, and leaves
// other instances free.
TEST(RunLock, AUseRefusesBothUsesOfItsInstanceOnly) {
    struct Case {
        Use held;
        Use claimed;
    };
    for (const Case c : {Case{Use::Game, Use::Game}, Case{Use::Game, Use::PackWrite},
                         Case{Use::PackWrite, Use::Game}, Case{Use::PackWrite, Use::PackWrite}}) {
        // Puts the held use in the tens and the claimed one in the units, so a failure tells which
        // pair it was.
        SCOPED_TRACE(static_cast<int>(c.held) * 10 + static_cast<int>(c.claimed));
        Folders f;
        auto holder = claim_instance_use(f.data, "a", c.held);
        // Both layers are checked, since a success may still carry no claim.
        ASSERT_TRUE(holder && *holder);
        auto refused = claim_instance_use(f.data, "a", c.claimed);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), c.held);
        // The refused claim gave its own slot back.
        EXPECT_EQ(instance_in_use(f.data, "a", c.claimed), c.claimed == c.held);
        auto elsewhere = claim_instance_use(f.data, "b", c.claimed);
        EXPECT_TRUE(elsewhere && *elsewhere);
    }
}

TEST(RunLock, AGameIsListedWhileItsClaimLivesAndAMissingInstanceClaimsNothing) {
    Folders f;
    {
        auto game = claim_instance_use(f.data, "b", Use::Game);
        ASSERT_TRUE(game && *game);
        auto pack = claim_instance_use(f.data, "a", Use::PackWrite);
        ASSERT_TRUE(pack && *pack);
        // The pack write on "a" is live too, but the listing is filtered by use and names only
        // "b".
        EXPECT_EQ(instances_in_use(f.data, Use::Game), std::vector<std::string>{"b"});
    }
    EXPECT_TRUE(instances_in_use(f.data, Use::Game).empty());
    auto missing = claim_instance_use(f.data, "gone", Use::Game);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    EXPECT_FALSE(std::filesystem::exists(f.data / "instances" / "gone"));
    // An id that would climb out of its folder is treated as a missing instance, not as a
    // conflict.
    auto hostile = claim_instance_use(f.data, "../a", Use::Game);
    ASSERT_TRUE(hostile);
    EXPECT_FALSE(*hostile);
}

}  // namespace
}  // namespace vexora
