#pragma once
// The folders on the current path of a recursive walk that follows links, by device and inode,
// so that a link back to a folder the walk is already inside is passed over instead of entered
// again and again.

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace platform {

class FolderTrail {
public:
    // Holds its folder on the trail until it ends. False when nothing was entered.
    class Step {
    public:
        Step(Step&& other) noexcept : trail_(std::exchange(other.trail_, nullptr)) {}
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        Step& operator=(Step&&) = delete;
        ~Step();
        explicit operator bool() const { return trail_ != nullptr; }

    private:
        friend class FolderTrail;
        explicit Step(FolderTrail* trail) : trail_(trail) {}
        FolderTrail* trail_;
    };

    // Enters `folder`, links followed. A false step when the folder is already on the trail
    // or cannot be queried.
    Step enter(const std::filesystem::path& folder);

private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> folders_;  // device and inode
};

}  // namespace platform
