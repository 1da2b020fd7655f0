// The lock that serialises global-files work, and the sync's behaviour around it.
#include "vexora-core/global_files/global_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "test_kit/files.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Tests locking through `flock` on the global-files folder itself, so the folder has to exist
// before the lock can be taken.
class GlobalFilesLock : public testing::TempHome {
protected:
    // Whether another open file description could take the folder's lock right now.
    static bool lock_is_free(const fs::path& folder) {
        // Such a lock belongs to the open file description, so opening the folder again conflicts
        // with a lock held elsewhere in the same process. A missing folder or a plain file fails
        // to open and counts as not free.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        // `LOCK_NB` makes a held lock an immediate failure instead of a wait. If the probe gets
        // the lock, closing the descriptor gives it back.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    }
};

TEST_F(GlobalFilesLock, IsTakenOnTheGlobalFilesFolderMadeWhenMissing) {
    const fs::path folder = global_files_dir(data_);
    {
        // The inner scope ends the life of the lock object, and that must release the lock before
        // the next probe.
        auto lock = lock_global_files(data_);
        ASSERT_TRUE(lock) << lock.error().message();
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_FALSE(lock_is_free(folder));
    }
    EXPECT_TRUE(lock_is_free(folder));
}

TEST_F(GlobalFilesLock, AFileInPlaceOfTheFolderFailsEveryLockedOperation) {
    const fs::path folder = global_files_dir(data_);
    test_kit::write_file(folder, "not a folder");
    const std::string prefix = "i/o error on " + folder.string() + ": ";

    auto lock = lock_global_files(data_);
    ASSERT_FALSE(lock);
    EXPECT_TRUE(lock.error().message().starts_with(prefix)) << lock.error().message();
    // The same path prefix is expected from each call, so the error of the lock step passes
    // through unchanged.
    auto pass = switch_global_files(data_, true);
    ASSERT_FALSE(pass);
    EXPECT_TRUE(pass.error().message().starts_with(prefix)) << pass.error().message();
    Instance on;
    on.id = "a";
    on.global_files_enabled = true;
    auto synced = sync_global_files_locked(data_, on);
    ASSERT_FALSE(synced);
    EXPECT_TRUE(synced.error().message().starts_with(prefix)) << synced.error().message();
    EXPECT_EQ(test_kit::contents(folder), "not a folder");
}

TEST_F(GlobalFilesLock, AnInstanceSwitchedOffIsNotSyncedAndNothingIsMade) {
    // Broken JSON would turn a read into an error, so success shows that the instance's switch is
    // checked first.
    test_kit::write_file(data_ / "global-files.json", "{");  // not even read
    Instance off;
    off.id = "a";
    off.global_files_enabled = false;
    auto synced = sync_global_files_locked(data_, off);
    ASSERT_TRUE(synced) << synced.error().message();
    EXPECT_EQ(*synced, GlobalFilesSyncResult{});
    EXPECT_FALSE(fs::exists(global_files_dir(data_)));

    // Switched on, the broken configuration ends the sync with its message.
    off.global_files_enabled = true;
    synced = sync_global_files_locked(data_, off);
    ASSERT_FALSE(synced);
    EXPECT_TRUE(
        synced.error().message().starts_with("failed to (de)serialize global files config: "))
        << synced.error().message();
}

}  // namespace
}  // namespace vexora
