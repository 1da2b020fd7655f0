#include "mossbell/moj/download_adapter.hpp"
#include "mossbell/moj/install_steps.hpp"

namespace mossbell {

namespace {

// The engine's limit on transfers in flight within one batch.
constexpr std::size_t kConcurrency = 40;

}  // namespace

void queue_download(InstallPlan& plan, std::string url, std::filesystem::path file,
                    std::optional<std::uint32_t> size, std::optional<json::Sha1> sha1) {
    if (!plan.queued.insert(file).second) return;
    DownloadEntry& entry = batch_push(plan.batch, std::move(url), std::move(file));
    entry.size = size;
    entry.sha1 = sha1;
    // Every step queues only what its own check of the disk has just found missing or bad; a
    // second check would open each file again on the transfer loop's thread.
    entry.keep_present = false;
}

std::expected<void, BaseError> check_cancelled(InstallContext& ctx) {
    if (ctx.stop.stop_requested())
        return std::unexpected(BaseError{BaseError::DownloadResourcesCancelled{}});
    return {};
}

std::expected<void, BaseError> run_downloads(InstallContext& ctx, InstallPlan& plan) {
    if (auto r = check_cancelled(ctx); !r) return r;
    if (plan.batch.entries.empty()) return {};
    InstallEvent start{
        InstallEvent::DownloadResources{static_cast<std::uint32_t>(plan.batch.entries.size())}};
    ctx.handler.on_event(start);
    InstallDownloadHandler progress(ctx.handler);
    auto result = sync_download_batch(plan.batch, ctx.client, kConcurrency, progress, ctx.stop);
    if (!result)
        return std::unexpected(internal_error(std::move(result.error()), "download resources"));
    if (result->errors > 0 || result->cancelled)
        return std::unexpected(BaseError{BaseError::Download{std::move(*result)}});
    InstallEvent done{InstallEvent::DownloadedResources{}};
    ctx.handler.on_event(done);
    return {};
}

}  // namespace mossbell
