/*
 * Translates the download layer's progress reports and single-file errors into the installer's
 * events and BaseError.
 */
#include "mossbell/moj/download_adapter.hpp"

namespace mossbell {

void InstallDownloadHandler::on_progress(const DownloadProgress& progress) {
    InstallEvent event{InstallEvent::DownloadProgress{progress.count, progress.total_count,
                                                      progress.size, progress.total_size}};
    handler_.on_event(event);
}

BaseError single_download_error(EntryError error) {
    // Read before the error is moved from; a cancelled entry then marks the batch cancelled,
    // whatever the conversion set.
    bool cancelled = error.kind == EntryErrorKind::Cancelled;
    BatchResult batch = single_entry_batch_result(std::move(error));
    batch.cancelled = batch.cancelled || cancelled;
    return BaseError{BaseError::Download{std::move(batch)}};
}

}  // namespace mossbell
