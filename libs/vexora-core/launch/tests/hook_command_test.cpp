#include "vexora-core/launch/hook_command.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

using test_kit::contents;

TEST(HookCommand, RunsTheTextThroughTheShellAndWaitsForIt) {
    test_kit::TempDir temp;
    test_kit::ScopedEnv env;
    env.set("VEXORA_HOOK_DIR", temp.path().string());
    // Shell syntax works, and the command has ended by the time the call returns.
    run_hook_command(R"(sleep 0.2; cd "$VEXORA_HOOK_DIR" && printf '%s|' "it's" 'a b' > done)");
    EXPECT_EQ(contents(temp.path() / "done"), "it's|a b|");
}

TEST(HookCommand, FailuresAreSwallowed) {
    test_kit::TempDir temp;
    for (const std::string text :
         {"exit 7", "kill -KILL $$", "vexora-no-such-command", "if then"}) {
        SCOPED_TRACE(text);
        run_hook_command("exec 2>/dev/null\n" + text);  // the shell's complaints stay quiet
    }
    run_hook_command("");
    run_hook_command("echo still > '" + (temp.path() / "after").string() + "'");
    EXPECT_EQ(contents(temp.path() / "after"), "still\n");
}

}  // namespace
}  // namespace vexora
