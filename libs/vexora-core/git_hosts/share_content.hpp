#pragma once
// What a share repository holds besides the pack writer's files: the rules of the share files
// (made anew on every publish and left out of every comparison), the pack version of a
// publish, the content fingerprint of a file set with its parameters, and the newest file time
// of a folder tree.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/date_time.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

// The files of a share repository built for an instance.
struct SharePackFiles {
    std::vector<ShareFile> files;       // the pack writer's, in its order, then news.json when made
    std::vector<std::string> embedded;  // mods carried as plain files: display name, else file name
    std::string index_hash;             // SHA-256 of index.toml, empty when there is none
    std::string version;                // the version written into pack.toml
};

// "README.md", "SHARE-LINK.txt", "vexora.share.json" as whole paths, or a path ending in
// ".packwiz".
bool is_share_meta_file(std::string_view path);
// The map without the share files' keys.
std::map<std::string, std::string> without_share_files(std::map<std::string, std::string> files);

// "1.2.3" gives "1.2.4"; anything without three leading unsigned numbers gives "1.0.1".
std::string bump_patch_version(std::string_view version);
// The share's published version when not blank (untrimmed), else the configuration's, else "1.0.0".
std::string share_pack_version(const PackShare& share, std::string_view config_version);
std::string share_pack_version(const std::optional<std::string>& published_version,
                               std::string_view config_version);

// Lower-case hex SHA-256 over the non-share files (sorted by path, each hashed) and the
// parameters as compact JSON.
std::string share_content_fingerprint(const std::vector<ShareFile>& files,
                                      const SharePackParams& params);

// A share entry with the given fields; published fields absent, published_params the defaults.
PackShare new_pack_share(std::string owner, std::string repo_name, std::string repo_url,
                         std::string branch, std::string pack_url, std::string config_id,
                         json::UtcInstant created_at, ForgeProvider provider,
                         SharePackParams params, bool incomplete);

// The latest modification time of any file (or link, by its own time) under base/relative,
// walking with an explicit stack and never entering links; none when no file was seen.
std::optional<json::UtcInstant> newest_modification_time(const std::filesystem::path& base,
                                                         const std::filesystem::path& relative);

}  // namespace vexora
