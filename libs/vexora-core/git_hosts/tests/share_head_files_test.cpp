/*
 * Checks that share_repo_head_files maps the path of a file in the HEAD commit to the SHA-256 hex
 * of its bytes. The fixture makes a fresh libgit2 repository in a temporary folder, and commit()
 * builds a tree through the index, so the files need not exist on disk. The tests compare the
 * returned map with digests from sha(). SetUp has to run first, as commit() works on repo_.
 */
#include "vexora-core/git_hosts/share_head_files.hpp"

#include <git2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"

namespace vexora {
namespace {

struct Entry {
    std::string path;
    std::string bytes;
    git_filemode_t mode = GIT_FILEMODE_BLOB;
};

std::string sha(std::string_view bytes) { return modplatform::hash_hex("sha256", bytes); }

class ShareHeadFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // libgit2 has to be initialised before any other call into it.
        init_libgit2();
        git_repository* raw = nullptr;
        ASSERT_EQ(git_repository_init(&raw, dir_.path().c_str(), 0), 0);
        repo_.reset(raw);
    }

    // Commits exactly `entries` (written into the index, not the working folder) on HEAD.
    void commit(const std::vector<Entry>& entries) {
        git_index* index = nullptr;
        ASSERT_EQ(git_repository_index(&index, repo_.get()), 0);
        // Starting from a cleared index makes the commit hold just these entries; the index itself
        // is not written back to disk.
        ASSERT_EQ(git_index_clear(index), 0);
        for (const auto& e : entries) {
            git_index_entry entry{};
            entry.path = e.path.c_str();
            entry.mode = e.mode;
            if (e.mode == GIT_FILEMODE_COMMIT) {
                // A submodule: a gitlink naming a commit of another repository.
                ASSERT_EQ(git_oid_fromstr(&entry.id, "0123456789abcdef0123456789abcdef01234567"),
                          0);
                ASSERT_EQ(git_index_add(index, &entry), 0);
            } else {
                // Stores the bytes as a blob and fills in its id. A gitlink has no bytes, so it is
                // added by id alone.
                ASSERT_EQ(git_index_add_from_buffer(index, &entry, e.bytes.data(), e.bytes.size()),
                          0);
            }
        }
        git_oid tree_id;
        ASSERT_EQ(git_index_write_tree(&tree_id, index), 0);
        git_index_free(index);
        git_tree* tree = nullptr;
        ASSERT_EQ(git_tree_lookup(&tree, repo_.get(), &tree_id), 0);
        git_signature* who = nullptr;
        ASSERT_EQ(git_signature_new(&who, "t", "t@example.org", 1700000000, 0), 0);
        git_oid commit_id;
        // With no parents this is a root commit. libgit2 accepts that only while HEAD has no
        // commit yet, so a test can call commit() once.
        ASSERT_EQ(
            git_commit_create_v(&commit_id, repo_.get(), "HEAD", who, who, nullptr, "c", tree, 0),
            0);
        git_signature_free(who);
        git_tree_free(tree);
    }

    // Declared before repo_, so it is destroyed after the repository is closed.
    test_kit::TempDir dir_{"vexora-head-files"};
    GitRepository repo_;
};

TEST_F(ShareHeadFilesTest, RepositoryWithoutCommitsHoldsNothing) {
    EXPECT_TRUE(share_repo_head_files(repo_.get()).empty());
    EXPECT_TRUE(share_repo_head_files(nullptr).empty());
}

TEST_F(ShareHeadFilesTest, EveryBlobOfTheCheckedOutCommitByItsPath) {
    commit({{"pack.toml", "name = \"P\"\n"},
            {"mods/sodium.pw.toml", "sodium"},
            {"config/a/b/deep.cfg", ""},
            {"run.sh", "#!/bin/sh\n", GIT_FILEMODE_BLOB_EXECUTABLE},
            // A link is the blob of its target text; it is never followed.
            {"config/link", "../pack.toml", GIT_FILEMODE_LINK},
            {"vendor/lib", "", GIT_FILEMODE_COMMIT}});
    // Six entries went in and five come out: the gitlink vendor/lib has no blob to hash, while the
    // empty file keeps its digest.
    const std::map<std::string, std::string> expected = {
        {"config/a/b/deep.cfg", sha("")},       {"config/link", sha("../pack.toml")},
        {"mods/sodium.pw.toml", sha("sodium")}, {"pack.toml", sha("name = \"P\"\n")},
        {"run.sh", sha("#!/bin/sh\n")},
    };
    EXPECT_EQ(share_repo_head_files(repo_.get()), expected);
    // Files only in the working folder are not part of the commit.
    test_kit::write_file(dir_.path() / "untracked.txt", "x");
    EXPECT_EQ(share_repo_head_files(repo_.get()).size(), expected.size());
}

}  // namespace
}  // namespace vexora
