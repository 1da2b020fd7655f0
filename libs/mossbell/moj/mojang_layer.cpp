// The Mojang layer: the base install behind a handler that knows the version manifest. It
// fetches a missing metadata file of a version the manifest lists, fetches again a stored one
// whose SHA-1 the manifest contradicts (unless the version is exempt), and chooses the
// release or snapshot the caller asked for. Without a manifest, a version it would have had to
// look up fails with the fetch's cause.
#include <fmt/format.h>

#include "mossbell/download/engine.hpp"
#include "mossbell/moj/base_install.hpp"
#include "mossbell/moj/download_adapter.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/installer.hpp"
#include "mossbell/moj/manifest_source.hpp"

namespace mossbell {

namespace {

class MojangHandler final : public InstallHandler {
public:
    MojangHandler(const MojangInstaller& installer, InstallHandler& caller,
                  const platform::HttpClient& client, const runtime::StopToken& stop)
        : installer_(installer), caller_(caller), client_(client), stop_(stop) {}

    void on_event(InstallEvent& event) override {
        if (auto* load = std::get_if<InstallEvent::LoadVersion>(&event.value)) {
            if (!refresh_stale(load->version, load->file)) return;
        } else if (auto* need = std::get_if<InstallEvent::NeedVersion>(&event.value)) {
            if (!serve(*need)) return;
        }
        caller_.on_event(event);
    }

    // Stops with the caller, and on a failure of this layer, which then stops the layer below
    // at its next check; the failure, not the stop, is what the install answers.
    runtime::StopToken stop_token() const { return stop_.token(); }

    const std::optional<MojangError>& failure() const { return failure_; }

    // The manifest, fetched on first use; nullptr when it cannot be had. A stopped or broken
    // fetch is this layer's failure.
    const LoadedManifest* manifest() {
        if (!manifest_tried_) {
            manifest_tried_ = true;
            auto loaded =
                load_version_manifest(client_, installer_.base.endpoints, *this, stop_.token());
            if (loaded) {
                manifest_ = std::move(*loaded);
                if (manifest_->offline) notify_unavailable(manifest_->problem, true);
            } else if (const EntryError* fetch = fetch_failure(loaded.error())) {
                manifest_error_ = *fetch;
                notify_unavailable(loaded.error().debug(), false);
            } else {
                fail(std::move(loaded.error()));
            }
        }
        return manifest_ ? &*manifest_ : nullptr;
    }

    // Why `version` could not be looked up when manifest() gave nothing for want of a fetch.
    BaseError unavailable(std::optional<std::string> version) const {
        return BaseError{BaseError::ManifestUnavailable{std::move(version), *manifest_error_}};
    }

    // The failure of the layer below as the caller gets it. A version that nobody supplied is
    // not known to be missing when the manifest could not be fetched: the fetch's failure is
    // the cause. A version exempt from the manifest (a loader's own) was never to be found
    // there, and keeps VersionNotFound, which the loader installers act on.
    BaseError explained(BaseError error) const {
        const auto* missing = std::get_if<BaseError::VersionNotFound>(&error.value);
        if (missing == nullptr || !manifest_error_ || exempt(missing->version)) return error;
        return unavailable(missing->version);
    }

    void fail(BaseError error) {
        if (!failure_) failure_ = MojangError{std::move(error)};
        stop_.request_stop();
    }

private:
    // The failed entry of a fetch that failed on its own, not for a stop.
    static const EntryError* fetch_failure(const BaseError& error) {
        const auto* download = std::get_if<BaseError::Download>(&error.value);
        if (download == nullptr || download->batch.cancelled) return nullptr;
        for (const auto& entry : download->batch.entries)
            if (!entry) return &entry.error();
        return nullptr;
    }

    void notify_unavailable(std::string message, bool cached) {
        InstallEvent event{InstallEvent::ManifestUnavailable{std::move(message), cached}};
        caller_.on_event(event);
    }

    bool exempt(std::string_view id) const {
        for (const auto& entry : installer_.manifest_exempt)
            if (entry.matches(id)) return true;
        return false;
    }

    // The manifest's entry for a version, when there is a manifest and it lists the version.
    const MojangManifestVersion* listed(std::string_view id) {
        const LoadedManifest* m = manifest();
        return m != nullptr ? find_manifest_version(m->manifest, id) : nullptr;
    }

    bool fetch(const MojangManifestVersion& entry, const std::filesystem::path& file) {
        InstallEvent start{InstallEvent::FetchVersion{entry.id}};
        caller_.on_event(start);
        // Stored as it arrives: rewriting it would change the SHA-1 the next comparison sees.
        DownloadEntry download;
        download.url = entry.download.url;
        download.file = file;
        download.size = entry.download.size;
        download.sha1 = entry.download.sha1;
        download.limit = platform::kDefaultBodyLimit;  // a document, whose size is seldom listed
        InstallDownloadHandler progress(*this);
        auto fetched = sync_download_single(client_, download, progress, stop_.token());
        if (!fetched) {
            fail(single_download_error(std::move(fetched.error())));
            return false;
        }
        InstallEvent done{InstallEvent::FetchedVersion{entry.id}};
        caller_.on_event(done);
        return true;
    }

    // False when this layer failed on the event.
    bool refresh_stale(const std::string& id, const std::filesystem::path& file) {
        if (exempt(id)) return true;
        const MojangManifestVersion* entry = listed(id);
        if (failure_) return false;
        // Offline the stored copy of the manifest may be the older one: keep what is there.
        if (entry == nullptr || manifest_->offline) return true;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return true;  // NeedVersion follows
        auto same = check_file(file, entry->download.size, entry->download.sha1);
        if (!same) {
            fail(std::move(same.error()));
            return false;
        }
        return *same || fetch(*entry, file);
    }

    bool serve(InstallEvent::NeedVersion& need) {
        const MojangManifestVersion* entry = listed(need.version);
        if (failure_) return false;
        if (entry == nullptr) return true;
        if (!fetch(*entry, need.file)) return false;
        need.retry = true;
        return true;
    }

    const MojangInstaller& installer_;
    InstallHandler& caller_;
    const platform::HttpClient& client_;
    bool manifest_tried_ = false;
    std::optional<LoadedManifest> manifest_;
    std::optional<EntryError> manifest_error_;
    std::optional<MojangError> failure_;
    runtime::LinkedStop stop_;
};

// The id the installer's version names; the latest release or snapshot need the manifest.
std::expected<std::string, MojangError> choose_version(const MojangVersion& version,
                                                       MojangHandler& handler) {
    if (const auto* name = std::get_if<MojangVersion::Name>(&version.value)) return name->id;
    const LoadedManifest* manifest = handler.manifest();
    if (handler.failure()) return std::unexpected(*handler.failure());
    if (manifest == nullptr) return std::unexpected(MojangError{handler.unavailable(std::nullopt)});
    if (std::holds_alternative<MojangVersion::Release>(version.value))
        return manifest->manifest.latest.release;
    return manifest->manifest.latest.snapshot;
}

}  // namespace

std::expected<GameCommand, MojangError> mojang_install(MojangInstaller& installer,
                                                       InstallHandler& handler,
                                                       const runtime::StopToken& stop) {
    const platform::HttpClient client = mossbell_http_client();
    MojangHandler mojang(installer, handler, client, stop);
    auto id = choose_version(installer.version, mojang);
    if (!id) return std::unexpected(id.error());
    auto command = base_install(installer.base, *id, installer.strict_libraries_check, mojang,
                                client, mojang.stop_token());
    if (mojang.failure()) return std::unexpected(*mojang.failure());
    if (!command) return std::unexpected(MojangError{mojang.explained(std::move(command.error()))});
    return std::move(*command);
}

}  // namespace mossbell
