#pragma once
// The full detail of one schematic: "createmod" from the cache service's API mirror and the
// schematic's own page on the createmod site; every other provider from the cache service's
// provider address, with the site's detail page scraped when the service reports a rate limit.

#include <string>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace re2 {
class RE2;
}  // namespace re2

namespace vexora {

CoreResult<SchematicDetail> fetch_schematic_detail(const platform::Endpoints& endpoints,
                                                   const std::string& provider,
                                                   const std::string& name);

// The createmod road before the finishing step: the mirror's object, then the site's page for
// its mod chips and version rows. Failures of the page are not reported; the detail then
// keeps what the object gave.
CoreResult<SchematicDetail> fetch_createmod_detail(const platform::Endpoints& endpoints,
                                                   const std::string& name);

// The provider set, pictures routed through the cache service, and the provider's native
// formats when the detail names none.
SchematicDetail finish_schematic_detail(const platform::Endpoints& endpoints,
                                        const std::string& provider, SchematicDetail detail);

// The expressions that read a createmod page, built once and shared by every thread.
// Mod chips: group 1 the mod's path name, 2 its picture source, 3 its link text.
const re2::RE2& required_mod_regex();
// Version rows: group 1 the version, 2 the date, 3 the changes.
const re2::RE2& version_history_regex();

}  // namespace vexora
