/*
 * Both the claim and the queries go through one path lookup and one FileLock slot per use. An id
 * that names no folder gives an empty claim and counts as not in use, so the queries answer false
 * rather than fail.
 */
#include "vexora-core/instance/run_lock.hpp"

#include <system_error>

#include "platform/path_text.hpp"

namespace vexora {

namespace {

constexpr std::string_view kRunLockName = "run.lock";

// Processes sharing a lock file must agree on these numbers, or a game and a pack write would miss
// each other.
unsigned slot_of(InstanceUse use) { return use == InstanceUse::Game ? 0 : 1; }

InstanceUse other(InstanceUse use) {
    return use == InstanceUse::Game ? InstanceUse::PackWrite : InstanceUse::Game;
}

std::optional<path> run_lock_file(const path& data_dir, std::string_view id) {
    auto dir = instance_dir(data_dir, id);
    if (!dir) return std::nullopt;
    return *dir / platform::path_from_text(kRunLockName);
}

bool held(const path& file, InstanceUse use) {
    // A lock that cannot be looked at holds nothing back.
    return platform::FileLock::held(file, slot_of(use)).value_or(false);
}

}  // namespace

std::expected<InstanceClaim, InstanceUse> claim_instance_use(const path& data_dir,
                                                             std::string_view id, InstanceUse use) {
    auto file = run_lock_file(data_dir, id);
    if (!file) return InstanceClaim();
    auto taken = platform::FileLock::try_acquire(*file, slot_of(use));
    // No folder or no right to write one: nothing on disk for others to see.
    if (!taken) return InstanceClaim();
    if (!*taken) return std::unexpected(use);
    // Returning here destroys `taken`, which gives back the slot just acquired. A game and a pack
    // write claimed at the same moment may therefore both be refused.
    if (held(*file, other(use))) return std::unexpected(other(use));
    return std::move(*taken);
}

bool instance_in_use(const path& data_dir, std::string_view id, InstanceUse use) {
    auto file = run_lock_file(data_dir, id);
    return file && held(*file, use);
}

std::vector<std::string> instances_in_use(const path& data_dir, InstanceUse use) {
    std::vector<std::string> ids;
    std::error_code ec;
    // A missing `instances` folder gives an empty list, and an error midway ends the walk with the
    // ids found so far.
    for (std::filesystem::directory_iterator it(instances_dir(data_dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string id = platform::path_text(it->path().filename());
        if (instance_in_use(data_dir, id, use)) ids.push_back(std::move(id));
    }
    return ids;
}

}  // namespace vexora
