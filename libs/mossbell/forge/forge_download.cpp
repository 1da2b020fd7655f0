#include "mossbell/forge/forge_download.hpp"

#include <utility>

#include "mossbell/moj/download_adapter.hpp"

namespace mossbell {

std::expected<BatchResult, std::string> download_batch_ForgeHandler(
    DownloadBatch& batch, InstallHandler& handler, const runtime::StopToken& stop) {
    const DownloadBatch taken{std::exchange(batch.entries, {})};
    const platform::HttpClient client = mossbell_http_client();
    InstallDownloadHandler progress(handler);
    return sync_download_batch(taken, client, kForgeDownloadConcurrency, progress, stop);
}

}  // namespace mossbell
