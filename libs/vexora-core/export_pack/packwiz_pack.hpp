#pragma once
// The packwiz pack of resolved export inputs, in memory: what the packwiz export zips and what
// a share repository receives.

#include <optional>
#include <string>
#include <vector>

#include "modplatform/error/pack_error.hpp"
#include "packwiz/writer/pack_writer.hpp"
#include "vexora-core/export_pack/mod_sources.hpp"
#include "vexora-core/export_setup/export_records.hpp"

namespace vexora {

// Extra files on the writer's own paths are left out (they would shadow its files); the unsup
// files, with the selection's flavor groups and the signer's key, come when the signer asks
// for unsup. The writer's failure is returned as it is.
modplatform::PackResult<std::vector<packwiz::PackFileData>> write_resolved_packwiz_pack(
    ResolvedPackInput input, const ExportSelection& selection,
    const std::optional<std::string>& icon, const UnsupSigner& signer);

}  // namespace vexora
