#pragma once
// The download engine seen through an install handler: progress becomes event 29.

#include "mossbell/download/engine.hpp"
#include "mossbell/moj/error.hpp"
#include "mossbell/moj/installer.hpp"

namespace mossbell {

class InstallDownloadHandler final : public DownloadHandler {
public:
    explicit InstallDownloadHandler(InstallHandler& handler) : handler_(handler) {}
    void on_progress(const DownloadProgress& progress) override;

private:
    InstallHandler& handler_;
};

// Download { batch } of that one failed entry, marked cancelled when the failure was a stop.
BaseError single_download_error(EntryError error);

}  // namespace mossbell
