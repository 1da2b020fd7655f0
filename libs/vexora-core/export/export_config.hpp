#pragma once
// A saved export setup of an instance, as the share pull and packwiz instances read it, and the
// instance's list of them in export_configs.json.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vexora {

struct ExportConfig {
    std::string id;
    std::uint64_t created_at = 0;  // Unix seconds; 0: not set yet
    bool unsup = false;            // a packwiz export made for the unsup updater
    bool sign = false;             // signed with the instance's key (only with unsup)
    std::string sign_format;       // "signify", "ed25519"; empty counts as "signify"
    friend bool operator==(const ExportConfig&, const ExportConfig&) = default;
};

// The instance's saved configurations, in stored order; none when nothing is stored. This
// build stores none, so the list is always empty.
std::vector<ExportConfig> load_export_configs(const std::filesystem::path& data_dir,
                                              std::string_view instance_id);

}  // namespace vexora
