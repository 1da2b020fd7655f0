#pragma once
// The packwiz side of the selected content items: each one a metafile pointing to Modrinth or
// CurseForge, or a file the pack carries; and the header and extra files of the pack writer.

#include <string>
#include <utility>
#include <vector>

#include "packwiz/writer/pack_writer.hpp"
#include "platform/endpoints.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

struct ResolvedPackInput {
    packwiz::PackHeader header;
    std::vector<packwiz::PackMod> mods;
    std::vector<std::pair<std::string, std::string>> extra_files;  // (pack path, bytes)
};

// Never fails: a lookup problem embeds the item, an unreadable file leaves it out. Once `stop`
// is requested no further lookup starts, and what is answered is only for the caller to drop.
ResolvedPackInput resolve_instance_mod_sources(const InstanceContext& context,
                                               const platform::Endpoints& endpoints,
                                               const ExportMeta& header,
                                               const ExportSelection& selection,
                                               const UnsupSigner& signer,
                                               const runtime::StopToken& stop = {});

}  // namespace vexora
