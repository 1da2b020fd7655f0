#pragma once
// A schematic file's bytes turned into the same build in another of the four convertible
// formats ("nbt", "schem", "litematic", "schematic"), through SchematicData.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Counts out of a total of 100.
using SchematicProgress = std::function<void(std::uint64_t current, std::uint64_t total)>;

// The same format copies the bytes unchanged; otherwise the output is always gzip. Fails with
// Modpack texts, or Cancelled when the flag is seen.
CoreResult<std::string> convert_schematic_bytes(std::string_view data, std::string_view from, std::string_view to,
                                                const std::atomic<bool>& cancel, const SchematicProgress& progress);

}  // namespace vexora
