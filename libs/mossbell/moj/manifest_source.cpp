#include "mossbell/moj/manifest_source.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "mossbell/download/engine.hpp"
#include "mossbell/moj/download_adapter.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::expected<MojangManifest, BaseError> read_stored(const std::filesystem::path& file) {
    FilePtr f(std::fopen(platform::path_text(file).c_str(), "rb"));
    if (!f)
        return std::unexpected(internal_error_of(std::error_code(errno, std::generic_category()),
                                                 platform::path_text(file)));
    auto manifest = read_mojang_manifest(f.get());
    if (!manifest)
        return std::unexpected(
            internal_error_of(std::move(manifest.error()), platform::path_text(file)));
    return std::move(*manifest);
}

}  // namespace

std::string version_manifest_url(const platform::Endpoints& endpoints) {
    return endpoints.mojang_meta + "/mc/game/version_manifest_v2.json";
}

std::expected<LoadedManifest, BaseError> load_version_manifest(const platform::HttpClient& client,
                                                               const platform::Endpoints& endpoints,
                                                               InstallHandler& handler,
                                                               const runtime::StopToken& stop) {
    DownloadEntry entry = cache_file_for_url(version_manifest_url(endpoints));
    // A body that does not read is never stored; its reader's message is the answer.
    std::optional<json::JsonReadError> unreadable;
    entry.check = [&unreadable](std::FILE* f) -> std::optional<std::string> {
        auto manifest = read_mojang_manifest(f);
        if (manifest) return std::nullopt;
        std::string text = manifest.error().to_string();
        unreadable = std::move(manifest.error());
        return text;
    };
    InstallDownloadHandler progress(handler);
    auto fetched = sync_download_single(client, entry, progress, stop);
    if (!fetched && fetched.error().kind == EntryErrorKind::Content && unreadable)
        return std::unexpected(
            internal_error_of(std::move(*unreadable), platform::path_text(entry.file)));
    if (fetched) {
        auto manifest = read_stored(fetched->file);
        if (!manifest) return std::unexpected(manifest.error());
        return LoadedManifest{std::move(*manifest), false, {}};
    }
    EntryError failure = std::move(fetched.error());
    std::error_code ec;
    if (failure.kind == EntryErrorKind::Cancelled ||
        !std::filesystem::is_regular_file(entry.file, ec))
        return std::unexpected(single_download_error(std::move(failure)));
    auto manifest = read_stored(entry.file);
    if (!manifest) return std::unexpected(manifest.error());
    return LoadedManifest{std::move(*manifest), true, failure.debug()};
}

}  // namespace mossbell
