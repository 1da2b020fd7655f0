#pragma once
// What a share link and a share file carry for an instance: its share descriptor, made from
// the instance, its share parameters, the share's export configuration and the accounts.

#include <filesystem>
#include <optional>
#include <string_view>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/git_hosts/share_link.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// Never fails: an unreadable account store leaves `shared_by` to the parameters, and the
// signing key (made and stored when missing) is looked up only when `config` signs.
PackwizShare share_descriptor(const std::filesystem::path& data_dir, std::string_view instance_id,
                              const Instance& instance, std::string_view pack_url,
                              const std::optional<ExportConfig>& config);

// The descriptor of a shared instance, with the saved configuration its share names;
// "this instance is not shared" without a share entry.
CoreResult<PackwizShare> share_descriptor_of_instance(const std::filesystem::path& data_dir,
                                                      std::string_view instance_id,
                                                      const Instance& instance);

}  // namespace vexora
