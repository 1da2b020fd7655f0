#pragma once
// The files of the commit a share working copy has checked out, by path, each with the
// SHA-256 of its bytes.

#include <map>
#include <string>

struct git_repository;

namespace vexora {

// Never fails: an unresolvable HEAD or tree gives an empty map, an unreadable blob is left out.
// Submodule entries are skipped; links count as the blobs they are.
std::map<std::string, std::string> share_repo_head_files(git_repository* repo);

}  // namespace vexora
