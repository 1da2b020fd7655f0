/*
 * Keeps a stack of folder identities: enter pushes one and the returned Step pops it when
 * destroyed.
 */
#include "platform/folder_trail.hpp"

#include <sys/stat.h>

#include <algorithm>

namespace platform {

FolderTrail::Step::~Step() {
    // Pops whatever is last, so steps must end in reverse order of entering, and the trail must
    // outlive them at the same address.
    if (trail_ != nullptr) trail_->folders_.pop_back();
}

FolderTrail::Step FolderTrail::enter(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return Step(nullptr);
    const std::pair<std::uint64_t, std::uint64_t> id{info.st_dev, info.st_ino};
    if (std::find(folders_.begin(), folders_.end(), id) != folders_.end()) return Step(nullptr);
    folders_.push_back(id);
    return Step(this);
}

}  // namespace platform
