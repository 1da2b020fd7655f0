#include "mossbell/moj/file_checks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "mossbell/download/engine.hpp"
#include "platform/path_join.hpp"

namespace mossbell {

namespace {

constexpr std::string_view kUnsafePath = "path is not relative or contains unsafe components";

}  // namespace

BaseError unsafe_path_error(std::string_view path) {
    return internal_error(std::string(kUnsafePath), std::string(path));
}

std::expected<void, BaseError> check_relative_path(const std::filesystem::path& path) {
    return check_relative_path_str(path.generic_string());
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
        return std::unexpected(
            internal_error_of(matches.error(), fmt::format("check file: {}", file.string())));
    return *matches;
}

std::expected<std::vector<bool>, BaseError> check_files(const std::vector<FileCheck>& checks) {
    const std::size_t n = checks.size();
    std::vector<char> ok(n, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::optional<BaseError> error;
    std::size_t error_at = n;
    auto work = [&] {
        for (;;) {
            std::size_t i = next.fetch_add(1);
            if (i >= n || failed.load()) return;
            auto r = check_file(checks[i].file, checks[i].size, checks[i].sha1);
            if (!r) {
                std::lock_guard guard(lock);
                if (i < error_at) {
                    error = std::move(r.error());
                    error_at = i;
                }
                failed = true;
                return;
            }
            ok[i] = *r ? 1 : 0;
        }
    };
    {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t helpers =
            std::min<std::size_t>({cores, 8, (n + 63) / 64}) - (n > 0 ? 1 : 0);
        std::vector<std::jthread> threads;
        try {
            for (std::size_t k = 0; k < helpers; ++k) threads.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads only make it slower.
        }
        work();
    }
    if (error) return std::unexpected(std::move(*error));
    return std::vector<bool>(ok.begin(), ok.end());
}

}  // namespace mossbell
