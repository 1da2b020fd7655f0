#pragma once
// The banner, logo and icon images of an instance, kept in its `branding` folder as
// "<kind>-<milliseconds since 1970>.<extension>". The instance record is not changed here: the
// front end stores the returned path in the key named like the kind.

#include <filesystem>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

// Copies `src` byte for byte into the branding folder under a fresh name, then removes the
// earlier images of the kind. Answers the new image's full path as display text. Fails with
// InstanceNotFound, Modpack ("unknown branding kind '...'") or Io; a failed copy keeps the
// earlier images.
CoreResult<std::string> import_instance_branding(const std::filesystem::path& data_dir,
                                                 std::string_view instance_id,
                                                 std::string_view kind,
                                                 const std::filesystem::path& src);

}  // namespace vexora
