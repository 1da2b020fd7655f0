/*
 * Answers every baseline rebuild with the same error and reads none of its arguments, so a caller
 * must handle failure, not an empty baseline.
 */
#include "vexora-core/share/published_baseline.hpp"

namespace vexora {

namespace {
CoreError not_available() { return CoreError::other("not available in this build"); }
}  // namespace

CoreResult<PublishedBaseline> rebuild_published_baseline(const CoreContext&, const Instance&,
                                                         const ExportConfig&, std::string_view,
                                                         const SharePackParams&) {
    return std::unexpected(not_available());
}

}  // namespace vexora
