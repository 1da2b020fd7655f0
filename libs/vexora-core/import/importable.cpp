/*
 * Gathers the entries of both launchers into one list and sorts it by name. Prism entries are put
 * in first and Modrinth ones appended; as the sort is stable, entries with equal lower-cased names
 * keep that order.
 */
#include "vexora-core/import/importable.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ordering/stable_sort.hpp"
#include "platform/known_folders.hpp"
#include "platform/unicode_case.hpp"
#include "vexora-core/import/modrinth_app.hpp"
#include "vexora-core/import/prism_instances.hpp"
#include "vexora-core/import/source_files.hpp"

namespace vexora {

std::vector<ImportableInstance> find_importable_instances() {
    std::vector<ImportableInstance> out;
    // Each source asks for the folder on its own, so one that fails leaves the other.
    if (auto roaming = platform::roaming_data_dir()) {
        const auto prism = *roaming / "PrismLauncher";
        if (import_detail::is_folder(prism)) out = read_prism_instance(prism);
    }
    if (auto roaming = platform::roaming_data_dir()) {
        if (auto app = modrinth_app_folder(*roaming)) {
            auto profiles = read_modrinth_app_profiles(*app);
            std::move(profiles.begin(), profiles.end(), std::back_inserter(out));
        }
    }
    sort_importable(out);
    return out;
}

// Lower-cases each name once and sorts pairs, instead of converting names in every comparison.
void sort_importable(std::vector<ImportableInstance>& entries) {
    std::vector<std::pair<std::string, ImportableInstance>> keyed;
    keyed.reserve(entries.size());
    // std::move only casts here; the entry is moved from when the pair is built, after its name
    // has been lower-cased.
    for (auto& entry : entries)
        keyed.emplace_back(platform::unicode_full_lower(entry.name), std::move(entry));
    // std::string compares as unsigned bytes, a prefix first.
    ordering::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    // The entries were moved out above, so each slot is refilled in sorted order; the size stays
    // the same.
    for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = std::move(keyed[i].second);
}

}  // namespace vexora
