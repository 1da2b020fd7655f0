#include <set>

#include "mossbell/moj/command_line.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/install_steps.hpp"
#include "mossbell/moj/natives.hpp"

namespace mossbell {

namespace {

// One library that applies here, and where its file comes from.
struct LibraryFile {
    const VersionLibrary* library = nullptr;
    bool natives = false;
    std::filesystem::path file;
    std::optional<std::string> url;  // none: no source, the file must be there
    std::optional<std::uint32_t> size;
    std::optional<json::Sha1> sha1;
};

std::optional<std::string> source_address(const std::string& url) {
    if (url.empty()) return std::nullopt;
    return url;
}

std::expected<LibraryFile, BaseError> locate(const InstallContext& ctx,
                                             const VersionLibrary& library,
                                             const std::optional<std::string>& classifier) {
    LibraryFile out;
    out.library = &library;
    out.natives = classifier.has_value();
    const VersionLibraryDownload* download = nullptr;
    if (classifier) {
        auto it = library.downloads.classifiers.find(*classifier);
        if (it != library.downloads.classifiers.end()) download = &it->second;
    } else if (library.downloads.artifact) {
        download = &*library.downloads.artifact;
    }

    std::optional<Gav> gav = classifier ? gav_with_classifier(library.name, *classifier)
                                        : std::optional<Gav>(library.name);
    if (download && download->path) {
        if (auto r = check_relative_path(*download->path); !r) return std::unexpected(r.error());
        out.file = ctx.installer.libraries_dir / *download->path;
    } else if (gav) {
        out.file = ctx.installer.libraries_dir / gav_repository_path(*gav);
    } else {
        return std::unexpected(internal_error(
            "the natives classifier " + debug_quoted(*classifier) + " forms no coordinate",
            library.name.text()));
    }

    if (download) {
        out.url = source_address(download->download.url);
        out.size = download->download.size;
        out.sha1 = download->download.sha1;
    } else if (gav && library.url) {
        if (!library.url->empty()) out.url = gav_repository_url(*library.url, *gav);
    } else if (gav) {
        out.url = ctx.installer.endpoints.mojang_libraries + "/" + gav_url_path(*gav);
    }
    return out;
}

}  // namespace

std::expected<void, BaseError> plan_libraries(InstallContext& ctx, const VersionMetadata& version,
                                              InstallPlan& plan) {
    InstallEvent start{InstallEvent::LoadLibraries{}};
    ctx.handler.on_event(start);
    const FeatureSet features = launch_features(ctx.installer);
    const platform::HostIdentity& host = ctx.installer.host;

    std::vector<LibraryFile> files;
    std::set<std::string> seen;
    for (const auto& library : version.libraries) {
        if (!rules_allow(library.rules, host, features)) continue;
        std::optional<std::string> classifier;
        if (library.natives) {
            classifier = natives_classifier(*library.natives, host);
            if (!classifier) continue;  // no natives for this system
        }
        // Among the libraries that apply, the first of a name wins (a child's over its parent's).
        if (!seen.insert(library_key(library)).second) continue;
        auto located = locate(ctx, library, classifier);
        if (!located) return std::unexpected(located.error());
        files.push_back(std::move(*located));
    }

    std::vector<FileCheck> checks;
    checks.reserve(files.size());
    for (const auto& f : files)
        checks.push_back({f.file, f.size, ctx.strict_libraries_check ? f.sha1 : std::nullopt});
    auto present = check_files(checks);
    if (!present) return std::unexpected(present.error());

    for (std::size_t i = 0; i < files.size(); ++i) {
        LibraryFile& f = files[i];
        if (!(*present)[i]) {
            if (!f.url)
                return std::unexpected(BaseError{BaseError::LibraryNotFound{f.library->name}});
            queue_download(plan, std::move(*f.url), f.file, f.size, f.sha1);
        }
        (f.natives ? plan.natives_jars : plan.class_path).push_back(std::move(f.file));
    }
    InstallEvent done{InstallEvent::LoadedLibraries{static_cast<std::uint32_t>(files.size())}};
    ctx.handler.on_event(done);
    return {};
}

}  // namespace mossbell
