#include "vexora-core/git_hosts/git_share_repo.hpp"

#include <fmt/format.h>
#include <git2.h>

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"
#include "vexora/build_config.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUnsafePath = "path is not relative or contains unsafe components";

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Remote = std::unique_ptr<git_remote, Freer<git_remote, git_remote_free>>;
using Index = std::unique_ptr<git_index, Freer<git_index, git_index_free>>;
using Tree = std::unique_ptr<git_tree, Freer<git_tree, git_tree_free>>;
using Commit = std::unique_ptr<git_commit, Freer<git_commit, git_commit_free>>;
using Object = std::unique_ptr<git_object, Freer<git_object, git_object_free>>;
using Reference = std::unique_ptr<git_reference, Freer<git_reference, git_reference_free>>;

// One per clone, fetch or push: the token is given once, and only to the clone address's own
// scheme, host and port. Asked again (the token was refused), it declines, so the operation
// fails at once instead of retrying.
struct Credentials {
    const ShareRemote* remote;
    bool answered = false;
    std::optional<std::string> rejection;  // push only
};

int credentials_callback(git_credential** out, const char* url, const char*, unsigned int allowed,
                         void* payload) {
    auto* state = static_cast<Credentials*>(payload);
    std::string wanted = url_origin(state->remote->clone_url);
    if (state->answered || wanted.empty() || wanted != url_origin(url ? url : "") ||
        !(allowed & GIT_CREDENTIAL_USERPASS_PLAINTEXT)) {
        git_error_set_str(GIT_ERROR_NET, state->answered ? "the git host refused the credentials"
                                                         : "no credentials for this address");
        return GIT_EUSER;
    }
    state->answered = true;
    return git_credential_userpass_plaintext_new(out, state->remote->username.c_str(),
                                                 state->remote->token.c_str());
}

void set_callbacks(git_remote_callbacks& callbacks, Credentials& credentials) {
    callbacks.credentials = credentials_callback;
    callbacks.payload = &credentials;
}

// A failure that libgit2 reports through our callback keeps our text; GIT_EUSER alone
// would leave the last error empty.
CoreError git_error_or(std::string_view fallback) {
    const ::git_error* error = git_error_last();
    if (error && error->message && *error->message) return git_error();
    return CoreError::remote(fmt::format("git: {}", fallback));
}

// The working copy's own data is never a target of the files of a publish.
bool writable_path(std::string_view relative) {
    if (!platform::check_relative_path(relative)) return false;
    return relative.substr(0, relative.find('/')) != ".git";
}

std::optional<CoreError> clear_working_copy(const fs::path& working_copy) {
    std::error_code code;
    fs::directory_iterator it(working_copy, code);
    if (code) return CoreError::io(working_copy, code);
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(code)) {
        if (code) return CoreError::io(working_copy, code);
        if (it->path().filename() != ".git") entries.push_back(it->path());
    }
    for (const auto& entry : entries) {
        std::error_code ignored;
        if (fs::is_directory(fs::symlink_status(entry, ignored)))
            fs::remove_all(entry, ignored);
        else
            fs::remove(entry, ignored);
    }
    return std::nullopt;
}

std::optional<CoreError> write_files(const fs::path& working_copy,
                                     const std::vector<ShareFile>& files) {
    for (const auto& file : files) {
        if (!writable_path(file.path))
            return CoreError::io(platform::path_from_text(file.path), std::string(kUnsafePath));
        fs::path target = working_copy / platform::path_from_text(file.path);
        std::error_code code;
        fs::create_directories(target.parent_path(), code);
        if (code) return CoreError::io(target.parent_path(), code);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out) return CoreError::io(target, std::string("could not write the file"));
    }
    return std::nullopt;
}

std::optional<CoreError> stage(git_repository* repo, git_oid& tree_id) {
    git_index* raw_index = nullptr;
    if (git_repository_index(&raw_index, repo) != 0) return git_error();
    Index index(raw_index);
    char star[] = "*";
    char* patterns[] = {star};
    git_strarray spec{patterns, 1};
    // Forced: an ignore file among the pack files must not leave a pack file unpublished.
    if (git_index_clear(index.get()) != 0 ||
        git_index_add_all(index.get(), &spec, GIT_INDEX_ADD_FORCE, nullptr, nullptr) != 0 ||
        git_index_write(index.get()) != 0 || git_index_write_tree(&tree_id, index.get()) != 0)
        return git_error();
    return std::nullopt;
}

CoreResult<std::string> commit(git_repository* repo, const git_oid& tree_id,
                               std::string_view message) {
    git_tree* raw_tree = nullptr;
    if (git_tree_lookup(&raw_tree, repo, &tree_id) != 0) return std::unexpected(git_error());
    Tree tree(raw_tree);
    auto signature = launcher_signature();
    if (!signature) return std::unexpected(signature.error());

    Commit parent;
    git_oid head_id;
    if (git_reference_name_to_id(&head_id, repo, "HEAD") == 0) {
        git_commit* raw_parent = nullptr;
        if (git_commit_lookup(&raw_parent, repo, &head_id) == 0) parent.reset(raw_parent);
    }
    const git_commit* parents[] = {parent.get()};
    git_oid commit_id;
    std::string text(message);
    if (git_commit_create(&commit_id, repo, "HEAD", signature->get(), signature->get(), nullptr,
                          text.c_str(), tree.get(), parent ? 1 : 0, parents) != 0)
        return std::unexpected(git_error());
    char hex[GIT_OID_HEXSZ + 1] = {};
    git_oid_tostr(hex, sizeof hex, &commit_id);
    return std::string(hex);
}

// The server's refusal of a single reference fails the push: taking it for a success would
// record an unpublished version as published.
int push_update_reference(const char* refname, const char* status, void* payload) {
    auto* state = static_cast<Credentials*>(payload);
    if (status && !state->rejection)
        state->rejection = fmt::format("git: {}: {}", refname ? refname : "", status);
    return 0;
}

std::optional<CoreError> push(git_repository* repo, const ShareRemote& remote,
                              std::string_view branch) {
    git_remote* raw_remote = nullptr;
    if (git_remote_lookup(&raw_remote, repo, "origin") != 0 &&
        git_remote_create(&raw_remote, repo, "origin", remote.clone_url.c_str()) != 0)
        return git_error();
    Remote origin(raw_remote);

    Credentials credentials{&remote, false, std::nullopt};
    git_push_options options;
    git_push_options_init(&options, GIT_PUSH_OPTIONS_VERSION);
    set_callbacks(options.callbacks, credentials);
    options.callbacks.push_update_reference = push_update_reference;
    options.follow_redirects = GIT_REMOTE_REDIRECT_NONE;

    std::string refspec = fmt::format("+refs/heads/{0}:refs/heads/{0}", branch);
    char* specs[] = {refspec.data()};
    git_strarray refspecs{specs, 1};
    if (git_remote_push(origin.get(), &refspecs, &options) != 0) return git_error_or("push failed");
    if (credentials.rejection) return CoreError::remote(*credentials.rejection);
    return std::nullopt;
}

bool same_text(const char* value, const std::string& expected) {
    return value && expected == value;
}

}  // namespace

// Once per process. Empty search paths for the user-wide levels, so that a user's git
// configuration can neither rewrite the remote address (insteadOf) nor change the committed
// bytes (core.autocrlf).
void init_libgit2() {
    static std::once_flag once;
    std::call_once(once, [] {
        git_libgit2_init();
        for (int level : {GIT_CONFIG_LEVEL_SYSTEM, GIT_CONFIG_LEVEL_XDG, GIT_CONFIG_LEVEL_GLOBAL})
            git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, level, "");
    });
}

void GitRepositoryFree::operator()(git_repository* repo) const { git_repository_free(repo); }
void GitSignatureFree::operator()(git_signature* signature) const { git_signature_free(signature); }

ShareRemote share_remote(const GitForge& forge, std::string token, std::string_view owner,
                         std::string_view repo) {
    return {forge.clone_url(owner, repo), forge.git_username(), std::move(token)};
}

CoreResult<fs::path> share_repo_dir(const fs::path& data_dir, std::string_view instance_id) {
    auto dir = instance_dir(data_dir, instance_id);
    if (!dir) return std::unexpected(dir.error());
    return *dir / "share-repo";
}

std::unique_lock<std::mutex> lock_share_repo(const CoreContext& core,
                                             std::string_view instance_id) {
    return core.share_repo_locks->lock(instances_dir(core.data_dir) /
                                       platform::path_from_text(instance_id) / "share-repo");
}

CoreError git_error() {
    const ::git_error* error = git_error_last();
    std::string text = error && error->message ? error->message : "unknown error";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return CoreError::remote(fmt::format("git: {}", text));
}

CoreResult<GitSignature> launcher_signature() {
    init_libgit2();
    git_signature* signature = nullptr;
    std::string email(build::kCommitEmail);
    if (git_signature_now(&signature, "Vexorane Launcher", email.c_str()) != 0)
        return std::unexpected(git_error());
    return GitSignature(signature);
}

void report_publish_stage(const runtime::ProgressSink<PublishProgress>& progress,
                          std::string_view stage, std::uint64_t total) {
    if (progress) progress(PublishProgress{std::string(stage), {}, total, total});
}

CoreResult<GitRepository> fresh_clone_share_repo(const ShareRemote& remote, std::string_view branch,
                                                 const fs::path& working_copy) {
    init_libgit2();
    std::error_code ignored;
    fs::remove_all(working_copy, ignored);
    std::error_code code;
    fs::create_directories(working_copy.parent_path(), code);
    if (code) return std::unexpected(CoreError::io(working_copy.parent_path(), code));

    Credentials credentials{&remote, false, std::nullopt};
    std::string branch_name(branch);
    git_clone_options options;
    git_clone_options_init(&options, GIT_CLONE_OPTIONS_VERSION);
    options.checkout_branch = branch_name.c_str();
    set_callbacks(options.fetch_opts.callbacks, credentials);
    options.fetch_opts.follow_redirects = GIT_REMOTE_REDIRECT_NONE;
    // Only the share's branch is fetched.
    options.remote_cb = [](git_remote** out, git_repository* repo, const char* name,
                           const char* url, void* payload) {
        auto refspec = fmt::format("+refs/heads/{0}:refs/remotes/origin/{0}",
                                   *static_cast<const std::string*>(payload));
        return git_remote_create_with_fetchspec(out, repo, name, url, refspec.c_str());
    };
    options.remote_cb_payload = &branch_name;

    git_repository* repo = nullptr;
    if (git_clone(&repo, remote.clone_url.c_str(), platform::path_text(working_copy).c_str(),
                  &options) != 0)
        return std::unexpected(git_error_or("clone failed"));
    return GitRepository(repo);
}

CoreResult<GitRepository> git_prepare_share_repo(const ShareRemote& remote, std::string_view branch,
                                                 const fs::path& working_copy) {
    init_libgit2();
    git_repository* raw_repo = nullptr;
    if (git_repository_open_ext(&raw_repo, platform::path_text(working_copy).c_str(),
                                GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0)
        return fresh_clone_share_repo(remote, branch, working_copy);
    GitRepository repo(raw_repo);
    if (git_repository_is_bare(repo.get())) {
        repo.reset();
        return fresh_clone_share_repo(remote, branch, working_copy);
    }

    git_remote* raw_remote = nullptr;
    if (git_remote_lookup(&raw_remote, repo.get(), "origin") != 0) {
        repo.reset();
        return fresh_clone_share_repo(remote, branch, working_copy);
    }
    Remote origin(raw_remote);
    // A separate push address would send the branch (and the token) elsewhere.
    const char* push_url = git_remote_pushurl(origin.get());
    if (!same_text(git_remote_url(origin.get()), remote.clone_url) ||
        (push_url && !same_text(push_url, remote.clone_url))) {
        origin.reset();
        repo.reset();
        return fresh_clone_share_repo(remote, branch, working_copy);
    }

    Credentials credentials{&remote, false, std::nullopt};
    git_fetch_options options;
    git_fetch_options_init(&options, GIT_FETCH_OPTIONS_VERSION);
    set_callbacks(options.callbacks, credentials);
    options.follow_redirects = GIT_REMOTE_REDIRECT_NONE;
    std::string refspec = fmt::format("+refs/heads/{0}:refs/remotes/origin/{0}", branch);
    char* specs[] = {refspec.data()};
    git_strarray refspecs{specs, 1};
    if (git_remote_fetch(origin.get(), &refspecs, &options, nullptr) != 0) {
        origin.reset();
        repo.reset();
        return fresh_clone_share_repo(remote, branch, working_copy);
    }

    // The local branch (checked out, so the commit lands on it) and the files take the remote
    // state; a missing remote branch or a failed step leaves the copy as it is.
    git_reference* raw_tracking = nullptr;
    std::string tracking = fmt::format("refs/remotes/origin/{}", branch);
    if (git_reference_lookup(&raw_tracking, repo.get(), tracking.c_str()) == 0) {
        Reference tracking_ref(raw_tracking);
        git_object* raw_target = nullptr;
        if (git_reference_peel(&raw_target, tracking_ref.get(), GIT_OBJECT_COMMIT) == 0) {
            Object target(raw_target);
            std::string name(branch);
            git_reference* raw_local = nullptr;
            if (git_repository_set_head_detached(repo.get(), git_object_id(target.get())) == 0 &&
                git_branch_create(&raw_local, repo.get(), name.c_str(),
                                  reinterpret_cast<git_commit*>(target.get()), 1) == 0) {
                Reference local(raw_local);
                git_repository_set_head(repo.get(), git_reference_name(local.get()));
            }
            git_checkout_options checkout;
            git_checkout_options_init(&checkout, GIT_CHECKOUT_OPTIONS_VERSION);
            checkout.checkout_strategy = GIT_CHECKOUT_FORCE;
            git_reset(repo.get(), target.get(), GIT_RESET_HARD, &checkout);
        }
    }
    return repo;
}

CoreResult<std::string> git_commit_and_push(const ShareRemote& remote, std::string_view branch,
                                            const std::vector<ShareFile>& files,
                                            std::string_view message, const fs::path& working_copy,
                                            const runtime::ProgressSink<PublishProgress>& progress,
                                            const runtime::StopToken& cancel) {
    std::uint64_t total = 0;
    for (const auto& file : files) total += file.bytes.size();

    report_publish_stage(progress, "start", total);
    auto repo = git_prepare_share_repo(remote, branch, working_copy);
    if (!repo) return std::unexpected(repo.error());
    if (cancel.stop_requested()) return std::unexpected(CoreError::cancelled());

    report_publish_stage(progress, "writing", total);
    if (auto error = clear_working_copy(working_copy)) return std::unexpected(*error);
    if (auto error = write_files(working_copy, files)) return std::unexpected(*error);
    if (cancel.stop_requested()) return std::unexpected(CoreError::cancelled());

    git_oid tree_id;
    if (auto error = stage(repo->get(), tree_id)) return std::unexpected(*error);
    report_publish_stage(progress, "commit", total);
    auto commit_id = commit(repo->get(), tree_id, message);
    if (!commit_id) return std::unexpected(commit_id.error());
    if (cancel.stop_requested()) return std::unexpected(CoreError::cancelled());

    report_publish_stage(progress, "ref", total);
    if (auto error = push(repo->get(), remote, branch)) return std::unexpected(*error);
    return commit_id;
}

CoreResult<std::string> http_get_text(const platform::HttpClient& client,
                                      std::string_view address) {
    platform::HttpRequest request;
    request.url = std::string(address);
    request.headers.push_back({"User-Agent", "VexoraLauncher"});
    auto response = client.send(request);
    if (!response) return std::unexpected(CoreError::remote(response.error().message));
    if (response->status < 200 || response->status > 299)
        return std::unexpected(CoreError::remote(
            fmt::format("{} fetching {}", platform::status_text(response->status), address)));
    return std::move(response->body);
}

CoreResult<std::string> http_get_text(const CoreContext& core, std::string_view address) {
    auto client = forge_http_client(core);
    if (!client) return std::unexpected(CoreError::remote("no HTTP client for the git hosts"));
    return http_get_text(*client, address);
}

}  // namespace vexora
