#include "platform/host.hpp"

#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace platform {
namespace {

TEST(HostIdentity, MapsMachinesToTheFormatsNames) {
    struct Case {
        const char* machine;
        const char* arch;
        const char* java_platform;
    };
    const Case cases[] = {
        {"x86_64", "x86_64", "linux"},       {"amd64", "x86_64", "linux"},
        {"i686", "x86", "linux-i386"},       {"i386", "x86", "linux-i386"},
        {"aarch64", "arm64", "linux-arm64"}, {"riscv64", "riscv64", "linux-riscv64"},
    };
    for (const auto& c : cases) {
        HostIdentity id = linux_identity(c.machine, "6.1.0-18-amd64");
        EXPECT_EQ(id.arch, c.arch) << c.machine;
        EXPECT_EQ(id.java_platform, c.java_platform) << c.machine;
        EXPECT_EQ(id.os_name, "linux");
        EXPECT_EQ(id.natives_key, "linux");
        EXPECT_EQ(id.os_version, "6.1.0-18-amd64");
        EXPECT_EQ(id.classpath_separator, ':');
    }
}

TEST(HostIdentity, DescribesTheRunningMachine) {
    struct utsname names {};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(host_identity(), linux_identity(names.machine, names.release));
}

}  // namespace
}  // namespace platform
