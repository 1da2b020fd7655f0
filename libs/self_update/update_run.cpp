/*
 * Joins the updater's steps into the two runs that the update commands need. Both build an Updater
 * from the config and call check(); one turns the answer into an UpdateInfo, the other goes on to
 * download and install. The first step that fails ends the run with its text.
 */
#include "self_update/update_run.hpp"

namespace self_update {

std::expected<UpdateInfo, std::string> check_for_update(UpdaterConfig config) {
    // Copied before the config is moved into the updater, because the answer needs it afterwards.
    const std::string current = config.current_version;
    auto updater = Updater::build(std::move(config));
    if (!updater) return std::unexpected(std::move(updater).error());
    auto found = updater->check();
    if (!found) return std::unexpected(std::move(found).error());
    if (!*found) return UpdateInfo{false, current, current, std::nullopt};
    return UpdateInfo{true, std::move((*found)->version), current, std::move((*found)->notes)};
}

std::expected<void, std::string> download_and_install(
    UpdaterConfig config, const std::string& operation_id, const runtime::StopToken& stop,
    const runtime::ProgressSink<UpdaterProgress>& progress) {
    auto updater = Updater::build(std::move(config));
    if (!updater) return std::unexpected(std::move(updater).error());
    auto found = updater->check();
    if (!found) return std::unexpected(std::move(found).error());
    // For an install, having nothing newer is an error, while check_for_update reports it as a
    // normal answer.
    if (!*found) return std::unexpected(std::string(kNoUpdate));

    std::uint64_t downloaded = 0;
    auto package = updater->download(
        **found,
        [&](std::uint64_t length, std::optional<std::uint64_t> total) {
            // The callback gets the length of one chunk, and the reports need the sum: chunks of
            // 65536 and 1000 are reported as 65536 and 66536.
            downloaded += length;
            progress(UpdaterProgress{operation_id, downloaded, total, false, false});
        },
        stop);
    if (!package) {
        if (package.error().cancelled) return std::unexpected(std::string(kCancelledText));
        return std::unexpected(std::move(package).error().message);
    }
    // A stop that arrives after the last chunk is caught here, the last point before the
    // executable is replaced.
    if (stop.stop_requested()) return std::unexpected(std::string(kCancelledText));

    const std::uint64_t size = package->size();
    progress(UpdaterProgress{operation_id, size, size, false, true});
    return updater->install(*package);
}

}  // namespace self_update
