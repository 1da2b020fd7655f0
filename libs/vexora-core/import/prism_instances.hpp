#pragma once
// The instances of the other launcher of the MultiMC family of formats: instgroups.json, the
// instance folders with instance.cfg and mmc-pack.json, and the launcher's icons.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vexora-core/import/importable.hpp"

namespace vexora {

using CfgPairs = std::vector<std::pair<std::string, std::string>>;

// The (key, value) pairs of the [General] section in file order, quotes around values removed.
CfgPairs read_instance_cfg(std::string_view text);
// The value of the first pair with the key.
std::optional<std::string_view> cfg_value(const CfgPairs& pairs, std::string_view key);

// The "version" of the first component with the uid, when it is a string.
std::optional<std::string> find_component_version(const nlohmann::json& components,
                                                  std::string_view uid);

// The instances under <root>/instances, in listing order; never fails.
std::vector<ImportableInstance> read_prism_instance(const std::filesystem::path& root);

}  // namespace vexora
