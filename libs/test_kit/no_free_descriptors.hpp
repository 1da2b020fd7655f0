#pragma once
// A file-system failure that holds for root too, unlike permission bits: while one of these
// lives, every new file descriptor of the process (open, opendir, socket) fails with EMFILE.
// For single-threaded tests around one call; nothing else of the process may need a file then.

#include <sys/resource.h>

namespace test_kit {

class NoFreeDescriptors {
public:
    // Lowers the soft limit of open files to the lowest free descriptor number, and `spare`
    // above it. Throws std::runtime_error when that is not possible. The sanitizers' runtime
    // opens a pipe to check memory while it reports or checks a virtual call: code that does
    // either meanwhile needs two spare, and a failure deeper than they reach.
    explicit NoFreeDescriptors(int spare = 0);
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;
    // Puts the limit back.
    ~NoFreeDescriptors();

private:
    rlimit saved_{};
};

}  // namespace test_kit
