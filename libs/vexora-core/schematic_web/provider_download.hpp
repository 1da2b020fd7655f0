#pragma once
// Downloads of schematic files through the cache service: no site fallback and no page cache,
// so every failure is reported. Converting and storing the file are the caller's work.

#include <cstddef>
#include <string_view>

#include "platform/endpoints.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_sources.hpp"

namespace vexora {

// The largest file downloaded, whether announced or counted as it arrives.
inline constexpr std::size_t kDownloadCap = std::size_t{256} << 20;

// GET "{base}/providers/{provider}/schematics/{name}/download?format={format}".
// Modpack refusals, before anything is sent: "minecraft-schematics" needs an account, and
// `format` must be one of the provider's native formats (exact). The body is read in blocks
// of at most 64 KiB; the stop is looked at before each read (Cancelled) and "downloading"
// is reported after each block with the bytes so far and the announced length (0: none).
// Remote failures: the client's text, "download {provider}/{name} -> {status}",
// "download {provider}/{name}: larger than 256 MiB", and "{provider} returned an error page
// instead of a .{format}" for an empty, JSON or HTML answer.
// The file name is the Content-Disposition "filename=", else "{provider}-{name}.{format}".
CoreResult<SchematicDownload> download_provider_schematic(const platform::Endpoints& endpoints,
                                                          std::string_view provider,
                                                          std::string_view name,
                                                          std::string_view format,
                                                          const runtime::StopToken& cancel,
                                                          const SchematicPhaseReporter& progress);

}  // namespace vexora
