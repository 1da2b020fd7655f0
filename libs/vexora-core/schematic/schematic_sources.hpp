#pragma once
// What the schematic commands reach of the schematic web sources: one table of functions that
// the application fills in at set-up. A table left as constructed answers every question with
// the Remote failure of `schematic_sources_unavailable`.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

// A phase ("downloading", "converting") with its counts so far and in all (0: not known).
using SchematicPhaseReporter =
    std::function<void(std::string_view phase, std::uint64_t current, std::uint64_t total)>;

// A downloaded schematic file: the name its source gives it and its bytes.
struct SchematicDownload {
    std::string file_name;
    std::string bytes;
    friend bool operator==(const SchematicDownload&, const SchematicDownload&) = default;
};

// "schematic web sources are not available in this build", as a Remote error.
CoreError schematic_sources_unavailable();

struct SchematicSources {
    using Home = std::function<CoreResult<SchematicHome>(const platform::Endpoints&,
                                                         const std::string& provider)>;
    using Search = std::function<CoreResult<SchematicSearch>(const platform::Endpoints&,
                                                             const std::string& provider,
                                                             const SchematicSearchParams& params)>;
    using Filters = std::function<CoreResult<SchematicFilters>(const platform::Endpoints&,
                                                               const std::string& provider)>;
    using Detail = std::function<CoreResult<SchematicDetail>(
        const platform::Endpoints&, const std::string& provider, const std::string& name)>;
    // The file of one schematic in one format; looks at the stop before each read and
    // reports "downloading" after each.
    using Download = std::function<CoreResult<SchematicDownload>(
        const platform::Endpoints&, const std::string& provider, const std::string& name,
        const std::string& format, const runtime::StopToken& cancel,
        const SchematicPhaseReporter& progress)>;

    Home schematics_home_provider = [](const platform::Endpoints&,
                                       const std::string&) -> CoreResult<SchematicHome> {
        return std::unexpected(schematic_sources_unavailable());
    };
    Search search_provider_schematics =
        [](const platform::Endpoints&, const std::string&,
           const SchematicSearchParams&) -> CoreResult<SchematicSearch> {
        return std::unexpected(schematic_sources_unavailable());
    };
    Filters provider_filters = [](const platform::Endpoints&,
                                  const std::string&) -> CoreResult<SchematicFilters> {
        return std::unexpected(schematic_sources_unavailable());
    };
    Detail fetch_schematic_detail = [](const platform::Endpoints&, const std::string&,
                                       const std::string&) -> CoreResult<SchematicDetail> {
        return std::unexpected(schematic_sources_unavailable());
    };
    Download download_provider_schematic =
        [](const platform::Endpoints&, const std::string&, const std::string&, const std::string&,
           const runtime::StopToken&,
           const SchematicPhaseReporter&) -> CoreResult<SchematicDownload> {
        return std::unexpected(schematic_sources_unavailable());
    };
};

}  // namespace vexora
