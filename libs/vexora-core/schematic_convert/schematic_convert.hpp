#pragma once
// A schematic file's bytes turned into the same build in another of the four convertible
// formats ("nbt", "schem", "litematic", "schematic"), through SchematicData.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The same format copies the bytes unchanged; otherwise the output is always gzip. Fails with
// Modpack texts, or Cancelled once a stop is requested. Progress counts out of a total of 100.
CoreResult<std::string> convert_schematic_bytes(std::string_view data, std::string_view from,
                                                std::string_view to,
                                                const runtime::StopToken& cancel,
                                                const runtime::ProgressSink<>& progress);

}  // namespace vexora
