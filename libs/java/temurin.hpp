#pragma once
// The launcher's own Temurin runtimes in the managed-runtime folder, one "temurin-{major}"
// folder per major.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "java/temurin_release.hpp"
#include "platform/endpoints.hpp"
#include "runtime/stop.hpp"

namespace java {

// The major that is installed for a request: 16 is served by 17, every other major by itself.
std::uint32_t effective_temurin_major(std::uint32_t major);

// The Adoptium API of the endpoints, Linux, and this machine's architecture.
TemurinSource temurin_source(const platform::Endpoints& endpoints);

// True for the name of a folder the installer is still filling or has yet to clear away; such
// a folder is no runtime, whatever it holds.
bool is_unfinished_runtime_folder(std::string_view name);

// The Java executable of a runtime of the effective major: one already in `jvm_dir` that
// reports that major, else a freshly downloaded and verified Temurin JRE unpacked into
// `jvm_dir/temurin-{major}` (replacing whatever that folder held). A failed install leaves no
// runtime behind. Installs of one major run one at a time within the process. Blocks until
// done, or until `stop` is requested: a stopped install ends at once (a download, or the wait
// for another install of the major) with a text that says it was cancelled, leaving no file.
std::expected<std::filesystem::path, std::string> install_temurin_runtime(
    const std::filesystem::path& jvm_dir, std::uint32_t major, const TemurinSource& source,
    const runtime::StopToken& stop = {});

}  // namespace java
