/*
 * Decides whether a path may be joined to a folder and whether files on disk already have the
 * expected content. Both path checks end in platform::check_relative_path, and a refusal becomes
 * an Internal error with the path as its origin. check_files runs check_file over a list on worker
 * threads and folds the results into one answer.
 */
#include "mossbell/moj/file_checks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "mossbell/download/engine.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "runtime/run_parallel.hpp"

namespace mossbell {

namespace {

constexpr std::string_view kUnsafePath = "path is not relative or contains unsafe components";

}  // namespace

BaseError unsafe_path_error(std::string_view path) {
    return internal_error(std::string(kUnsafePath), std::string(path));
}

std::expected<void, BaseError> check_relative_path(const std::filesystem::path& path) {
    // The generic form: '/' between the names on every system.
    return check_relative_path_str(
        platform::path_text(std::filesystem::path(path.generic_u8string())));
}

std::expected<void, BaseError> check_relative_path_str(std::string_view path) {
    if (!platform::check_relative_path(path)) return std::unexpected(unsafe_path_error(path));
    return {};
}

std::expected<bool, BaseError> check_file(const std::filesystem::path& file,
                                          std::optional<std::uint32_t> size,
                                          const std::optional<json::Sha1>& sha1) {
    auto matches = file_matches(file, size, sha1);
    if (!matches)
        return std::unexpected(internal_error_of(
            matches.error(), fmt::format("check file: {}", platform::path_text(file))));
    return *matches;
}

std::expected<std::vector<bool>, BaseError> check_files(const std::vector<FileCheck>& checks) {
    // A failure makes the checks not yet begun pointless: they are skipped.
    runtime::StopSource failed;
    // An empty optional marks a check that was skipped, which is neither a match nor a mismatch.
    auto check = [&](std::size_t, const FileCheck& c,
                     const runtime::StopToken&) -> std::optional<std::expected<bool, BaseError>> {
        if (failed.stop_requested()) return std::nullopt;
        auto r = check_file(c.file, c.size, c.sha1);
        // Checks already running still finish; the flag only stops later ones from opening their
        // files.
        if (!r) failed.request_stop();
        return r;
    };
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of one.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One worker for each 64 files begun, up to 8 and up to the core count: 65 files give (65 +
    // 63) / 64 = 2, and 1000 files on 16 cores give 8.
    const std::size_t workers = std::min<std::size_t>({cores, 8, (checks.size() + 63) / 64});
    auto results = runtime::run_parallel(checks, workers, check);
    if (!results) return std::unexpected(internal_error(std::move(results.error()), "check files"));
    std::vector<bool> ok;
    ok.reserve(checks.size());
    for (auto& result : *results) {
        // The lambda skips a check only after another has failed, so the false pushed for a
        // skipped one is not returned: the loop reaches the failure and leaves with its error.
        if (result && !*result) return std::unexpected(std::move(result->error()));
        ok.push_back(result && **result);
    }
    return ok;
}

}  // namespace mossbell
