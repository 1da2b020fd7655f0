#pragma once
// The git working copy of a share (`share-repo` in the instance's folder): kept in step with the
// remote branch, refilled with the files of a publish, committed and pushed over HTTPS with the
// user's token. All git work goes through libgit2; no git program is started.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"

struct git_repository;
struct git_signature;

namespace vexora {

// Where a share repository is reached: its clone address (no credentials in it), and the user
// name and token that authenticate over HTTPS. The token is handed to libgit2 only through the
// credentials callback, and only for the clone address's scheme, host and port.
struct ShareRemote {
    std::string clone_url;
    std::string username;
    std::string token;
};

// The clone address and git user name of a host's repository, with the token.
ShareRemote share_remote(const GitForge& forge, std::string token, std::string_view owner,
                         std::string_view repo);

// One file of a publish: its path relative to the working copy ('/'-separated) and its bytes.
struct ShareFile {
    std::string path;
    std::string bytes;
};

// A stage report of the git work; `file` is always empty, done and total are the total size
// of all files of the publish.
struct PublishProgress {
    std::string stage;  // "start", "writing", "commit", "ref"
    std::string file;
    std::uint64_t done_bytes = 0;
    std::uint64_t total_bytes = 0;
};

struct GitRepositoryFree {
    void operator()(git_repository* repo) const;
};
using GitRepository = std::unique_ptr<git_repository, GitRepositoryFree>;

struct GitSignatureFree {
    void operator()(git_signature* signature) const;
};
using GitSignature = std::unique_ptr<git_signature, GitSignatureFree>;

// libgit2 set up once for the process, without the user's own git configuration; every
// operation here calls it, and so must code that opens a repository itself.
void init_libgit2();

// The working copy folder of an instance.
CoreResult<std::filesystem::path> share_repo_dir(const std::filesystem::path& data_dir,
                                                 std::string_view instance_id);

// One user of an instance's working copy at a time; a second caller waits. Take it before the
// instance store's lock, never while holding that.
std::unique_lock<std::mutex> lock_share_repo(const CoreContext& core, std::string_view instance_id);

// Replaces the working copy's content by `files`, commits on the branch and pushes it; the new
// commit's id as 40 lower-case hex digits. The cancel flag is read after preparing, after
// writing and after committing; a running fetch, clone or push is not interrupted.
CoreResult<std::string> git_commit_and_push(const ShareRemote& remote, std::string_view branch,
                                            const std::vector<ShareFile>& files,
                                            std::string_view message,
                                            const std::filesystem::path& working_copy,
                                            const runtime::ProgressSink<PublishProgress>& progress,
                                            const runtime::StopToken& cancel);

// Opens the working copy and resets it hard to the fetched remote branch; a copy that cannot be
// opened, has no `origin`, points elsewhere or cannot fetch is cloned again.
CoreResult<GitRepository> git_prepare_share_repo(const ShareRemote& remote, std::string_view branch,
                                                 const std::filesystem::path& working_copy);

// Deletes the working copy (a failed removal is ignored) and clones the branch into it.
CoreResult<GitRepository> fresh_clone_share_repo(const ShareRemote& remote, std::string_view branch,
                                                 const std::filesystem::path& working_copy);

// "Vexorane Launcher" <launcher_commit_email> at the current time.
CoreResult<GitSignature> launcher_signature();

// The last libgit2 error as "git: {}" of kind remote.
CoreError git_error();

void report_publish_stage(const runtime::ProgressSink<PublishProgress>& progress,
                          std::string_view stage, std::uint64_t total);

// A plain GET with the user agent "VexoraLauncher"; the body of a 2xx answer.
CoreResult<std::string> http_get_text(const platform::HttpClient& client, std::string_view address);
// The same on the context's git-host client (forge_http_client).
CoreResult<std::string> http_get_text(const CoreContext& core, std::string_view address);

}  // namespace vexora

// The payload of "publish://progress".
template <>
struct json::Record<vexora::PublishProgress> {
    using T = vexora::PublishProgress;
    static constexpr std::string_view name = "PublishProgress";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("stage", &T::stage),
        field("file", &T::file),
        field("done_bytes", &T::done_bytes),
        field("total_bytes", &T::total_bytes),
    };
};
