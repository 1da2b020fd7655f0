/*
 * Builds the one Remote error that the default source functions return.
 */
#include "vexora-core/schematic/schematic_sources.hpp"

namespace vexora {

CoreError schematic_sources_unavailable() {
    return CoreError::remote("schematic web sources are not available in this build");
}

}  // namespace vexora
