#include "mossbell/forge/forge_error.hpp"

#include <gtest/gtest.h>

namespace mossbell {
namespace {

Gav gav(const char* text) { return *parse_Gav(text); }

TEST(ForgeError, DebugRendering) {
    const std::pair<ForgeError, const char*> cases[] = {
        {{ForgeError::LatestVersionNotFound{"1.20.1", true}},
         R"(LatestVersionNotFound { game_version: "1.20.1", stable: true })"},
        {{ForgeError::InstallerNotFound{"abc"}}, R"(InstallerNotFound { version: "abc" })"},
        {{ForgeError::InstallerProfileIncoherent{}}, "InstallerProfileIncoherent"},
        {{ForgeError::InstallerFileNotFound{"data/\"x\""}},
         R"(InstallerFileNotFound { entry: "data/\"x\"" })"},
        {{ForgeError::InstallerProcessDependencyNotFound{gav("a:b:1"), gav("c:d:2")}},
         R"(InstallerProcessDependencyNotFound { name: Gav("a:b:1"), dependency: Gav("c:d:2") })"},
        {{ForgeError::InstallerProcessorCorrupted{gav("a:b:1"), "/l/x.jar", {1, 2, 255}}},
         R"(InstallerProcessorCorrupted { name: Gav("a:b:1"), file: "/l/x.jar", expected_sha1: [1, 2, 255, )"
         "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] }"},
        {{ForgeError::InstallerProcessorFailed{gav("a:b:1"), {3, "out\n", "err"}}},
         R"(InstallerProcessorFailed { name: Gav("a:b:1"), output: Output { status: 3, stdout: "out\n", stderr: "err" } })"},
        {forge_base_error(internal_error("boom", "request neoforge repo")),
         R"(Mojang(Base(Internal { error: "boom", origin: "request neoforge repo" })))"},
    };
    for (const auto& [error, want] : cases) EXPECT_EQ(error.debug(), want);
}

}  // namespace
}  // namespace mossbell
