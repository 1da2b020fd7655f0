#include "vexora-core/world/datapack_index.hpp"

#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"

namespace vexora {

DatapackIndex load_datapack_index(const std::filesystem::path& file) {
    auto bytes = platform::read_file(file);
    if (!bytes) return {};
    auto index = json::read_text<DatapackIndex>(*bytes);
    if (!index) return {};
    return std::move(*index);
}

std::string datapack_index_text(const DatapackIndex& index) {
    return json::to_text(index, json::Layout::Pretty);
}

CoreResult<void> save_datapack_index(const std::filesystem::path& file,
                                     const DatapackIndex& index) {
    if (file.has_parent_path()) {
        std::error_code code;
        std::filesystem::create_directories(file.parent_path(), code);
        if (code) return std::unexpected(CoreError::io(file.parent_path(), code));
    }
    // Replaced whole so that a failed write never leaves a truncated index behind.
    if (auto written = platform::atomic_replace(file, datapack_index_text(index)); !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

}  // namespace vexora
