/*
 * Turns a runtime's manifest into an installed folder in two calls that share a MojangRuntimePlan,
 * with the caller running the download batch in between. plan_mojang_runtime passes the index and
 * then the manifest through fetch_document and sorts the manifest's entries into directories,
 * links, executables and files to check; files that fail the check go onto the batch.
 * finish_mojang_runtime relies on those files being on disk. It makes the links, tests where they
 * lead and then sets the modes. Containment is tested twice: as text before a link is made, and
 * through the file system afterwards.
 */
#include "mossbell/moj/runtime_install.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>
#include <variant>

#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj_records/java_runtime.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

BaseError io_error(std::error_code ec, std::string origin) {
    return BaseError{BaseError::Internal{AnyError(ec), std::move(origin)}};
}

// Cancelling keeps an error of its own, so that callers can tell it from a failed download. Other
// kinds are wrapped as the result of a batch of one.
BaseError entry_failure(EntryError error) {
    if (error.kind == EntryErrorKind::Cancelled)
        return BaseError{BaseError::DownloadResourcesCancelled{}};
    return BaseError{BaseError::Download{single_entry_batch_result(std::move(error))}};
}

// Downloads one document through the engine and reads it from the file it hands back.
template <class Read>
auto fetch_document(const platform::HttpClient& client, DownloadEntry entry,
                    DownloadHandler& handler, const runtime::StopToken& stop, Read read)
    -> std::expected<typename decltype(read(nullptr))::value_type, BaseError> {
    entry.keep_open = true;
    // Without a digest of its own a cached document is known good only once it reads.
    std::optional<std::string> unreadable;
    if (entry.cached && !entry.sha1) {
        // The check captures `unreadable` by reference and so writes into this frame; the message
        // it leaves there tells a body that did not parse from other content failures.
        entry.check = [read, &unreadable](std::FILE* f) -> std::optional<std::string> {
            auto doc = read(f);
            if (doc) return std::nullopt;
            unreadable = doc.error().to_string();
            return unreadable;
        };
    }
    auto done = sync_download_single(client, entry, handler, stop);
    // A body that does not read is never stored; its reader's message is the answer.
    if (!done && done.error().kind == EntryErrorKind::Content && unreadable)
        return std::unexpected(internal_error(*unreadable, platform::path_text(entry.file)));
    fs::path path = entry.file;
    std::shared_ptr<std::FILE> file;
    if (done) {
        path = done->file;
        file = done->open;
    } else {
        // Offline, the stored copy of a cached document serves, so that a runtime installed
        // before still starts without the service.
        std::error_code ec;
        // The error_code overload answers false on failure, so a stored copy that cannot be
        // examined counts as absent. Cancelling wins even over a usable copy.
        bool stored = entry.cached && fs::is_regular_file(entry.file, ec);
        if (done.error().kind == EntryErrorKind::Cancelled || !stored)
            return std::unexpected(entry_failure(std::move(done).error()));
    }
    if (!file) {
        // A shared_ptr given a deleter calls it for a null pointer too, hence the test before
        // fclose when fopen has failed.
        file.reset(std::fopen(platform::path_text(path).c_str(), "rb"), [](std::FILE* f) {
            if (f != nullptr) std::fclose(f);
        });
        if (!file)
            return std::unexpected(io_error(std::error_code(errno, std::generic_category()),
                                            platform::path_text(path)));
    }
    auto doc = read(file.get());
    if (!doc)
        return std::unexpected(internal_error(doc.error().to_string(), platform::path_text(path)));
    return std::move(*doc);
}

// `p` in normal form without a final separator, so that folders compare by their components.
fs::path normal(const fs::path& p) {
    // Normalising can leave a final separator: "/r/p/.." becomes "/r/", whose filename is empty.
    // Taking the parent then gives "/r". A bare "/" has no relative part and is kept.
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
    return n;
}

// Root itself counts as inside, because its relative path is ".". For root "/r", "/r/lib/y" gives
// "lib/y" and passes, while "/r2/x" gives "../r2/x" and fails, which a comparison of string
// prefixes would miss. An empty result means that no relative path exists between the two, and is
// refused.
bool is_inside(const fs::path& root, const fs::path& p) {
    const fs::path rel = normal(p).lexically_relative(normal(root));
    return !rel.empty() && *rel.begin() != "..";
}

// The target as written, resolved against the link's folder without touching the disk.
bool target_stays_inside(const fs::path& root, const RuntimeLink& link) {
    // A NUL would end the string early when the link is made, so the target tested here would not
    // be the target written.
    if (link.target.empty() || link.target.find('\0') != std::string::npos) return false;
    const fs::path target = platform::path_from_text(link.target);
    // Joining a rooted path would discard the link's folder, so such a target is refused even if
    // it points into root.
    if (target.has_root_path()) return false;
    return is_inside(root, link.path.parent_path() / target);
}

// The target as the file system resolves it, through every link already made: a link may
// point at another one whose own target sends a lexically harmless ".." out of root.
std::expected<bool, std::error_code> resolves_inside(const fs::path& real_root,
                                                     const RuntimeLink& link) {
    std::error_code ec;
    // With root "/r", let "/r/p/q/a" point to "../..", which is "/r". A link "/r/b" to
    // "p/q/a/../x" reads as "/r/p/q/x" but resolves to "/x". Parts that do not exist are kept as
    // text, so a dangling target can still be judged.
    const fs::path real =
        fs::weakly_canonical(link.path.parent_path() / platform::path_from_text(link.target), ec);
    if (ec) return std::unexpected(ec);
    return is_inside(real_root, real);
}

std::expected<void, BaseError> place_link(const RuntimeLink& link) {
    std::error_code ec;
    // The status is that of the link itself, not of what it points to, so a dangling link is still
    // seen as present and replaced.
    const auto status = fs::symlink_status(link.path, ec);
    if (fs::is_symlink(status)) {
        // A link that already holds the wanted target is kept, which lets a finished runtime be
        // finished again without remaking it.
        if (fs::read_symlink(link.path, ec) == platform::path_from_text(link.target) && !ec)
            return {};
    }
    if (fs::exists(status)) {
        // Whatever else holds the name goes, a folder with all its contents; for a symlink this
        // removes the link and not its target.
        fs::remove_all(link.path, ec);
        if (ec) return std::unexpected(io_error(ec, platform::path_text(link.path)));
    }
    fs::create_directories(link.path.parent_path(), ec);
    if (ec) return std::unexpected(io_error(ec, platform::path_text(link.path.parent_path())));
    fs::create_symlink(platform::path_from_text(link.target), link.path, ec);
    if (ec) return std::unexpected(io_error(ec, platform::path_text(link.path)));
    return {};
}

}  // namespace

std::expected<MojangRuntimePlan, BaseError> plan_mojang_runtime(
    const platform::HttpClient& client, const platform::Endpoints& endpoints,
    const fs::path& jvm_dir, std::string_view component, std::uint32_t major,
    const platform::HostIdentity& host, DownloadBatch& batch, DownloadHandler& handler,
    const runtime::StopToken& stop) {
    // The component becomes a folder name, so it is checked before any request is made.
    auto root = platform::checked_join(jvm_dir, component);
    if (!root) return std::unexpected(unsafe_path_error(component));

    auto index = fetch_document(
        client, cache_file_for_url(endpoints.mojang_meta + endpoints.mojang_runtime_index_path),
        handler, stop, [](std::FILE* f) { return read_jvm_meta_manifest(f); });
    if (!index) return std::unexpected(std::move(index).error());

    // The error names only the major: a platform without runtimes and a component not offered
    // for it both mean no Mojang runtime for this version here.
    auto build = find_runtime_build(*index, host.java_platform, component);
    if (!build) return std::unexpected(BaseError{BaseError::JvmNotFound{major}});

    DownloadEntry manifest_entry = cache_file_for_url((*build)->manifest.url);
    manifest_entry.size = (*build)->manifest.size;
    manifest_entry.sha1 = (*build)->manifest.sha1;
    auto manifest = fetch_document(client, std::move(manifest_entry), handler, stop,
                                   [](std::FILE* f) { return read_jvm_manifest(f); });
    if (!manifest) return std::unexpected(std::move(manifest).error());

    // All keys are checked in a pass of their own, since the loop further down creates directories
    // as it goes and would leave some behind if a later key were refused.
    for (const auto& [key, entry] : manifest->files) {
        if (auto safe = check_relative_path_str(key); !safe)
            return std::unexpected(std::move(safe).error());
    }

    MojangRuntimePlan plan;
    plan.root = *root;
    plan.java = *root / "bin" / "java";
    std::error_code ec;
    fs::create_directories(plan.root, ec);
    if (ec) return std::unexpected(io_error(ec, platform::path_text(plan.root)));

    std::vector<FileCheck> checks;
    // Runs parallel to `checks`: index i in both is the same file. The pointers lead into
    // `manifest`, which must stay alive and unchanged until the batch is filled.
    std::vector<const Download*> downloads;
    for (const auto& [key, entry] : manifest->files) {
        const fs::path path = plan.root / platform::path_from_text(key);
        if (std::holds_alternative<JvmManifestFile::Directory>(entry.value)) {
            fs::create_directories(path, ec);
            if (ec) return std::unexpected(io_error(ec, platform::path_text(path)));
        } else if (const auto* link = std::get_if<JvmManifestFile::Link>(&entry.value)) {
            plan.links.push_back({path, link->target});
        } else {
            const auto& file = std::get<JvmManifestFile::File>(entry.value);
            // Listed whether or not the file needs downloading, so an intact file that has lost
            // its mode gets it back in finish_mojang_runtime.
            if (file.executable) plan.executables.push_back(path);
            checks.push_back({path, file.downloads.raw.size, file.downloads.raw.sha1});
            downloads.push_back(&file.downloads.raw);
        }
    }

    // Hashing what is installed already is most of a complete runtime's time.
    auto intact = check_files(checks);
    if (!intact) return std::unexpected(std::move(intact).error());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if ((*intact)[i]) continue;
        const fs::path& path = checks[i].file;
        // Files may come without a directory entry for their folder.
        fs::create_directories(path.parent_path(), ec);
        if (ec) return std::unexpected(io_error(ec, platform::path_text(path.parent_path())));
        DownloadEntry& pushed = batch_push(batch, downloads[i]->url, path);
        pushed.size = downloads[i]->size;
        pushed.sha1 = downloads[i]->sha1;
    }
    return plan;
}

std::expected<void, BaseError> finish_mojang_runtime(const MojangRuntimePlan& plan) {
    // All targets are tested as text before the first link is placed, so one refused here leaves
    // the disk untouched.
    for (const auto& link : plan.links) {
        if (!target_stays_inside(plan.root, link))
            return std::unexpected(unsafe_path_error(link.target));
    }
    // Links are all placed before any is resolved, because one may lead through another that comes
    // later in the list.
    for (const auto& link : plan.links) {
        if (auto placed = place_link(link); !placed) return placed;
    }
    if (!plan.links.empty()) {
        std::error_code ec;
        // Resolved targets have their symlinks expanded, so root must be expanded as well; if the
        // JVM folder were reached through a link, comparing with the plain root would refuse good
        // targets.
        const fs::path real_root = fs::weakly_canonical(plan.root, ec);
        if (ec) return std::unexpected(io_error(ec, platform::path_text(plan.root)));
        for (const auto& link : plan.links) {
            auto inside = resolves_inside(real_root, link);
            if (!inside)
                return std::unexpected(io_error(inside.error(), platform::path_text(link.path)));
            if (!*inside) {
                fs::remove(link.path, ec);
                return std::unexpected(unsafe_path_error(link.target));
            }
        }
    }
    for (const auto& file : plan.executables) {
        std::error_code ec;
        // The mode is replaced, not added to. A missing file is an error here, so the batch must
        // have finished first.
        fs::permissions(file, fs::perms(0755), fs::perm_options::replace, ec);
        if (ec) return std::unexpected(io_error(ec, platform::path_text(file)));
    }
    return {};
}

}  // namespace mossbell
