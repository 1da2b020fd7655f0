#pragma once
// Removing one of the launcher's managed runtimes by a path inside it.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace java {

// Removes, with everything below it, the entry of `jvm_dir` that contains `path` (at any depth,
// compared by "/"-separated components exactly; empty and "." components do not count). Links
// are removed as links. Fails with "not a managed runtime" for a path with a ".." component,
// `jvm_dir` itself or anything outside it, and with the system's message and error number when
// the removal fails; what was removed by then stays removed.
std::expected<void, std::string> delete_managed_runtime(const std::filesystem::path& jvm_dir,
                                                        std::string_view path);

}  // namespace java
