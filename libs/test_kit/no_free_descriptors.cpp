#include "test_kit/no_free_descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace test_kit {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

NoFreeDescriptors::NoFreeDescriptors(int spare) {
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) fail("getrlimit");
    // The kernel hands out the lowest free number, so with the limit there no number is left.
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (lowest < 0) fail("open /dev/null");
    ::close(lowest);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(lowest + spare);
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) fail("setrlimit");
}

NoFreeDescriptors::~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

}  // namespace test_kit
