#pragma once
// The README.md of a share repository: title, install link, manual steps and the pack's facts.

#include <optional>
#include <string>
#include <string_view>

#include "vexora-core/instance/instance.hpp"

namespace vexora {

// `has_icon`: the repository carries icon.png. No value is escaped.
std::string share_readme(const Instance& instance, std::string_view repo_url,
                         std::string_view pack_url, std::string_view branch, bool has_icon,
                         const std::optional<std::string>& shared_by,
                         std::string_view install_link);

}  // namespace vexora
