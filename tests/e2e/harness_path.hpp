#pragma once
// Where the whole-program tests find vexora-harness.

#include <filesystem>

namespace e2e {

// vexora-harness in the folder that $VEXORA_BIN_DIR names: a fatal test failure when it is not
// there. Call as ASSERT_NO_FATAL_FAILURE(find_harness(path)).
void find_harness(std::filesystem::path& harness);

}  // namespace e2e
