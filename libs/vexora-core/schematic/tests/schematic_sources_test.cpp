// A sources table left as constructed: every question fails the same way.
#include "vexora-core/schematic/schematic_sources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

// Puts five questions, from the home page to a download, to a default-constructed SchematicSources
// and collects the errors. Each has to be a Remote error with one fixed message, so a caller can
// treat the unfilled table like any other failed request.
TEST(SchematicSources, AnUnfilledTableAnswersThatTheSourcesAreMissing) {
    const SchematicSources sources;
    const platform::Endpoints endpoints;
    const runtime::StopToken cancel;
    // Counts calls of the progress callback. The download must fail before it reports a phase, so
    // the count is still 0 at the end.
    int reports = 0;
    const SchematicPhaseReporter progress = [&](std::string_view, std::uint64_t, std::uint64_t) {
        ++reports;
    };
    const std::vector<CoreError> errors = {
        sources.schematics_home_provider(endpoints, "createmod").error(),
        sources.search_provider_schematics(endpoints, "createmod", {}).error(),
        sources.provider_filters(endpoints, "createmod").error(),
        sources.fetch_schematic_detail(endpoints, "createmod", "castle").error(),
        sources
            .download_provider_schematic(endpoints, "createmod", "castle", "nbt", cancel, progress)
            .error(),
    };
    for (const CoreError& error : errors) {
        // Kind and text are both checked: the kind steers the handling, the text is what gets
        // shown.
        EXPECT_TRUE(error.is(CoreError::Kind::Remote));
        EXPECT_EQ(error.message(),
                  "remote request failed: schematic web sources are not available in this build");
    }
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace vexora
