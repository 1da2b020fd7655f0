#pragma once
// Work run where the disk is full: in a child process, so that neither the mount nor the limit
// touches the test's own process.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace test_kit {

struct FullDiskRun {
    std::string output;   // what the work answered
    std::string refusal;  // the system's text for a write that does not fit
};

// Runs `prepare`, then `work`, in a child process in which `folder` is full once `prepare` is
// done. Where the child may mount one, `folder` is a small fresh tmpfs filled to its last block
// (writes fail with "No space left on device"); elsewhere the folder keeps its content and the
// child's file size limit goes to zero ("File too large"). What the child leaves in a tmpfs goes
// with it, so `work` answers what the test compares. Neither may use the test's assertions.
std::expected<FullDiskRun, std::string> run_on_full_disk(const std::filesystem::path& folder,
                                                         const std::function<void()>& prepare,
                                                         const std::function<std::string()>& work);

}  // namespace test_kit
