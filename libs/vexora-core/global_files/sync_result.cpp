/*
 * Adds one sync outcome to a running total, keeping backups in order across successive merges.
 */
#include "vexora-core/global_files/sync_result.hpp"

namespace vexora {

void merge_sync_result(GlobalFilesSyncResult& into, const GlobalFilesSyncResult& other) {
    into.linked += other.linked;
    into.detached += other.detached;
    into.backups.insert(into.backups.end(), other.backups.begin(), other.backups.end());
}

}  // namespace vexora
