/*
 * Matches files a user saved by hand to the names a pack expects. The wanted names are indexed in
 * lower case, then the folders are walked in order, and a file's content is checked only after the
 * cheaper tests on name, type and earlier finds. The scan and the single-file check use the same
 * content test, so they agree on what passes.
 */
#include "vexora-core/modpack/manual_downloads.hpp"

#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>

#include "platform/path_text.hpp"
#include "platform/unicode_case.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/part_files.hpp"

namespace vexora {

namespace fs = std::filesystem;

std::vector<ManualFound> scan_manual_mods(const std::vector<std::string>& folders,
                                          const std::vector<ManualWant>& wanted) {
    // Names equal after lower-casing are one want; the later entry replaces the earlier.
    std::unordered_map<std::string, const ManualWant*> index;
    // The index stores pointers into `wanted`, which must stay unchanged while it is in use.
    for (const ManualWant& want : wanted)
        index[platform::unicode_full_lower(want.filename)] = &want;

    std::map<std::string, std::string> found;  // wanted filename as given -> path text
    for (const std::string& folder : folders) {
        const fs::path dir = platform::path_from_text(folder);
        std::error_code code;
        fs::directory_iterator it(dir, code);
        // A folder that is missing or cannot be opened is passed over and the others are still
        // searched.
        if (code) continue;
        for (const fs::directory_iterator end; it != end; it.increment(code)) {
            if (code) break;  // the rest of a folder that fails part way is skipped
            const fs::path name = it->path().filename();
            auto hit = index.find(platform::unicode_full_lower(display_path(name)));
            if (hit == index.end()) continue;
            std::error_code stat_code;
            const fs::file_status status = fs::status(it->path(), stat_code);
            if (stat_code || !fs::is_regular_file(status)) continue;
            const ManualWant& want = *hit->second;
            // Only a file that passed is in `found`, so one with the wrong hash leaves the name
            // open for a later folder.
            if (found.contains(want.filename)) continue;
            if (!manual_file_matches(it->path(), want.sha1.value_or(""))) continue;
            found.emplace(want.filename, display_path(dir / name));
        }
    }
    return {found.begin(), found.end()};
}

bool validate_manual_mod(const std::string& path, const std::optional<std::string>& sha1) {
    return manual_file_matches(platform::path_from_text(path), sha1.value_or(""));
}

}  // namespace vexora
