// Paths from packs and archives (entry names, index paths, library paths): any bytes through
// the checks that keep them inside their folder, which must agree with one another: a plain
// component is a checked relative path, and a checked relative path stays inside.

#include <filesystem>

#include "fuzz_input.hpp"
#include "platform/path_join.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto path = fuzz::text_of(data, size);
    bool plain = platform::is_plain_component(path);
    bool relative = platform::check_relative_path(path);
    bool inside = vexora::entry_stays_inside(path);
    if (plain) fuzz::require(relative, "a plain component is a checked relative path");
    if (relative) fuzz::require(inside, "a checked relative path stays inside its folder");

    const std::filesystem::path base = "game";
    auto joined = platform::checked_join(base, path);
    fuzz::require(joined.has_value() == plain, "checked_join takes exactly the plain components");
    if (joined)
        fuzz::require(joined->parent_path() == base,
                      "a checked join stays one level below its base");
    return 0;
}
