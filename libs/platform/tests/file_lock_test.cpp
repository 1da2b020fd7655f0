#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_kit/files.hpp"

namespace platform {
namespace {

using test_kit::TempDir;

bool held(const std::filesystem::path& file, unsigned slot) {
    auto seen = FileLock::held(file, slot);
    EXPECT_TRUE(seen) << seen.error().message();
    return seen.value_or(false);
}

TEST(FileLock, ASlotExcludesOtherTakersInThisProcessUntilItsHolderGoes) {
    TempDir dir("file-lock");
    const auto file = dir.path() / "run.lock";
    EXPECT_FALSE(held(file, 0));  // no file yet
    {
        auto first = FileLock::try_acquire(file, 0);
        ASSERT_TRUE(first && *first);
        EXPECT_TRUE(held(file, 0));
        EXPECT_FALSE(held(file, 1));  // slots are apart
        auto second = FileLock::try_acquire(file, 0);
        ASSERT_TRUE(second);
        EXPECT_FALSE(*second);
        auto other = FileLock::try_acquire(file, 1);
        ASSERT_TRUE(other && *other);
    }
    EXPECT_FALSE(held(file, 0));
    EXPECT_FALSE(held(file, 1));
    auto again = FileLock::try_acquire(file, 0);
    EXPECT_TRUE(again && *again);
}

TEST(FileLock, AFolderThatIsMissingIsAnError) {
    TempDir dir("file-lock");
    auto taken = FileLock::try_acquire(dir.path() / "gone" / "run.lock", 0);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error(), std::errc::no_such_file_or_directory);
}

// The holder's death gives the lock back; a child it started does not keep it.
TEST(FileLock, AnotherProcessSeesTheLockUntilItsHolderDiesAndChildrenDoNotInheritIt) {
    TempDir dir("file-lock");
    const auto file = dir.path() / "run.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        auto lock = FileLock::try_acquire(file, 0);
        const char byte = lock && *lock ? '1' : '0';
        (void)::write(ready[1], &byte, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(byte, '1');
    EXPECT_TRUE(held(file, 0));
    auto refused = FileLock::try_acquire(file, 0);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(*refused);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(held(file, 0));

    // Started by plain fork and exec, as a library's own helper programs are, which close
    // nothing on the way (spawn() closes every descriptor above the standard three anyway).
    pid_t child = -1;
    {
        auto lock = FileLock::try_acquire(file, 0);
        ASSERT_TRUE(lock && *lock);
        int exec_seen[2];
        ASSERT_EQ(::pipe2(exec_seen, O_CLOEXEC), 0);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(exec_seen[1]);
        char none = 0;
        (void)::read(exec_seen[0], &none, 1);  // the end of the file: the child has run exec
        ::close(exec_seen[0]);
    }
    EXPECT_FALSE(held(file, 0)) << "the child kept the lock";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace platform
