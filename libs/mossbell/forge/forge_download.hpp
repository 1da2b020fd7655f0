#pragma once
// The Forge installer's library downloads: one batch on the engine's own client, progress to
// the install handler as download-progress events, stopped once `stop` is requested.

#include <expected>
#include <string>

#include "mossbell/download/engine.hpp"
#include "mossbell/moj/installer.hpp"

namespace mossbell {

// At most this many transfers of one batch run at once.
inline constexpr std::size_t kForgeDownloadConcurrency = 40;

// Downloads every entry of `batch` (left empty afterwards) with a new client (User-Agent
// "mossbell/0.9.2", connect time-out 30 s). Fails only when the batch cannot run at all;
// failed entries are in the result.
std::expected<BatchResult, std::string> download_batch_ForgeHandler(DownloadBatch& batch,
                                                                    InstallHandler& handler,
                                                                    const runtime::StopToken& stop);

}  // namespace mossbell
