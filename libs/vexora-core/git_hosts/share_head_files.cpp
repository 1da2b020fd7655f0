#include "vexora-core/git_hosts/share_head_files.hpp"

#include <git2.h>

#include <memory>
#include <string_view>

#include "modplatform/client/hash_hex.hpp"

namespace vexora {
namespace {

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Object = std::unique_ptr<git_object, Freer<git_object, git_object_free>>;
using Blob = std::unique_ptr<git_blob, Freer<git_blob, git_blob_free>>;

struct Walk {
    git_repository* repo;
    std::map<std::string, std::string>* files;
};

int visit(const char* root, const git_tree_entry* entry, void* payload) {
    // Folders are descended into by the walk itself; submodules (commits) are not files of
    // this repository.
    if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB) return 0;
    auto* walk = static_cast<Walk*>(payload);
    git_blob* raw = nullptr;
    if (git_blob_lookup(&raw, walk->repo, git_tree_entry_id(entry)) != 0) return 0;
    Blob blob(raw);
    const std::string_view bytes(static_cast<const char*>(git_blob_rawcontent(blob.get())),
                                 static_cast<std::size_t>(git_blob_rawsize(blob.get())));
    std::string path = std::string(root) + git_tree_entry_name(entry);
    walk->files->insert_or_assign(std::move(path), modplatform::hash_hex("sha256", bytes));
    return 0;
}

}  // namespace

std::map<std::string, std::string> share_repo_head_files(git_repository* repo) {
    std::map<std::string, std::string> files;
    if (repo == nullptr) return files;
    git_object* raw_tree = nullptr;
    // An unborn or broken HEAD, or one that does not peel to a tree, holds no files.
    if (git_revparse_single(&raw_tree, repo, "HEAD^{tree}") != 0) return files;
    Object object(raw_tree);
    Walk walk{repo, &files};
    git_tree_walk(reinterpret_cast<const git_tree*>(object.get()), GIT_TREEWALK_PRE, visit, &walk);
    return files;
}

}  // namespace vexora
