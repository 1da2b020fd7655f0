/*
 * Settles which jar the version runs from and puts it there. plan_client runs before the
 * downloads: it picks the path, queues the jar if needed and may record a client_copy.
 * place_client_copy runs after them and acts on that record, because its source may not exist
 * earlier. In between, plan.client_jar can name a file that is not there yet.
 */
#include <cstdio>
#include <memory>

#include "mossbell/base/download.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "mossbell/moj/install_steps.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"

namespace mossbell {

namespace {

namespace fs = std::filesystem;

// Folder and file share the id: "1.20" gives 1.20/1.20.jar under versions_dir.
std::expected<fs::path, BaseError> version_jar(const fs::path& versions_dir,
                                               const std::string& id) {
    auto folder = platform::checked_join(versions_dir, id);
    if (!folder) return std::unexpected(unsafe_path_error(id));
    return *folder / platform::path_from_text(id + ".jar");
}

// Compares device and inode with links followed, so hard links and symbolic links to one file
// count as the same. If either path cannot be looked up, the answer is false.
bool same_file(const fs::path& a, const fs::path& b) {
    const auto first = platform::path_info(a, platform::Links::follow);
    if (!first) return false;
    const auto second = platform::path_info(b, platform::Links::follow);
    return second && first->device == second->device && first->inode == second->inode;
}

std::expected<json::Sha1, BaseError> sha1_of(const fs::path& file) {
    auto opened = platform::open_file_stream(file, platform::OpenMode::read);
    if (!opened)
        return std::unexpected(internal_error_of(opened.error().code, platform::path_text(file)));
    // Closes the stream on both the error return and the normal one.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> f(*opened, &std::fclose);
    auto digest = file_digest(f.get());
    if (!digest)
        return std::unexpected(internal_error_of(digest.error(), platform::path_text(file)));
    return digest->sha1;
}

// A hard link where the file system allows one, else a copy; either made under a staged name
// and renamed over the target, so that the game never finds half a jar.
std::expected<void, BaseError> link_or_copy(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec)
        return std::unexpected(internal_error_of(ec, platform::path_text(target.parent_path())));
    const fs::path staged =
        target.parent_path() / platform::path_from_text(platform::staged_name(target));
    fs::create_hard_link(source, staged, ec);
    if (ec) {
        ec.clear();
        // Whatever made the link fail leads here, so a missing source is reported through the
        // copy's error. Overwriting lets the copy replace a leftover of the staged name, which
        // would have blocked the link.
        fs::copy_file(source, staged, fs::copy_options::overwrite_existing, ec);
    }
    if (!ec) fs::rename(staged, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(staged, ignored);
        return std::unexpected(internal_error_of(ec, platform::path_text(target)));
    }
    return {};
}

}  // namespace

std::expected<void, BaseError> plan_client(InstallContext& ctx, const MergedVersion& version,
                                           InstallPlan& plan) {
    InstallEvent start{InstallEvent::LoadClient{}};
    ctx.handler.on_event(start);
    const fs::path& versions = ctx.installer.versions_dir;
    auto jar = version_jar(versions, version.jar_version);
    if (!jar) return std::unexpected(jar.error());
    plan.client_jar = *jar;

    auto download = version.metadata.downloads.find("client");
    // With no client download declared, the jar has to be on disk already, and the version runs
    // from it directly without a client_copy.
    if (download == version.metadata.downloads.end()) {
        auto present = check_file(plan.client_jar, std::nullopt, std::nullopt);
        if (!present) return std::unexpected(present.error());
        if (!*present) return std::unexpected(BaseError{BaseError::ClientNotFound{}});
    } else {
        const Download& d = download->second;
        auto present = check_file(plan.client_jar, d.size, d.sha1);
        if (!present) return std::unexpected(present.error());
        // Queued while client_jar still names the downloaded jar; further down it may change to
        // the version's own.
        if (!*present) queue_download(plan, d.url, plan.client_jar, d.size, d.sha1);
        // A version that takes its client from a parent runs from a jar of its own name:
        // bootstraps that keep the game's jar out of their module layer know it by that name.
        if (version.jar_version != version.metadata.id) {
            auto own = version_jar(versions, version.metadata.id);
            if (!own) return std::unexpected(own.error());
            // The source must be taken before the next line overwrites client_jar. For a version
            // "loader" with jar_version "1.20", the source is 1.20/1.20.jar and client_jar becomes
            // loader/loader.jar.
            plan.client_copy = ClientCopy{plan.client_jar, d.sha1};
            plan.client_jar = *own;
        }
    }
    InstallEvent done{InstallEvent::LoadedClient{plan.client_jar}};
    ctx.handler.on_event(done);
    return {};
}

std::expected<void, BaseError> place_client_copy(const InstallPlan& plan) {
    if (!plan.client_copy) return {};
    const fs::path& source = plan.client_copy->source;
    const fs::path& target = plan.client_jar;
    // More than a shortcut: on POSIX, renaming one hard link over another link to the same file
    // does nothing, so going on to link_or_copy could leave the staged name behind.
    if (same_file(source, target)) return {};
    std::optional<json::Sha1> sha1 = plan.client_copy->sha1;
    // When the document gives no hash, the source's own is computed, so that the target is still
    // compared by content.
    if (!sha1) {
        auto computed = sha1_of(source);
        if (!computed) return std::unexpected(computed.error());
        sha1 = *computed;
    }
    // A copy made where no link could be stays while it holds the same bytes.
    auto present = check_file(target, std::nullopt, sha1);
    if (!present) return std::unexpected(present.error());
    if (*present) return {};
    // A target holding other bytes, perhaps from an earlier client, is replaced by the rename.
    return link_or_copy(source, target);
}

}  // namespace mossbell
