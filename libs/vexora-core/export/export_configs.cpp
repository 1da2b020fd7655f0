/*
 * Returns an empty list for every folder and instance, without reading the disk.
 */
#include "vexora-core/export/export_config.hpp"

namespace vexora {

std::vector<ExportConfig> load_export_configs(const std::filesystem::path&, std::string_view) {
    return {};
}

}  // namespace vexora
