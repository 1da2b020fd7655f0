// The stored name of a downloaded schematic: always one plain component inside its folder.
#include "vexora-core/schematic/schematic_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/path_join.hpp"

namespace vexora {
namespace {

// Runs ensure_schematic_extension over a table of names and compares the stored result. The rows
// fix the order of choice: the last component of the file name is kept if it has the wanted
// extension in any letter case, otherwise the last component of the fallback gets the extension,
// and "schematic" stands in where no stem is left. Each result must also pass
// platform::is_plain_component.
TEST(EnsureSchematicExtension, KeepsAFittingNameElseUsesTheFallback) {
    struct Case {
        std::string file_name;
        std::string fallback;
        std::string extension;
        std::string stored;
    };
    // One letter before a colon is dropped like a drive, so "a:b.nbt" gives "b.nbt", while in
    // "ab:c.nbt" the colon becomes an underscore. "castle.xnbt" is refused because the dot must
    // come right before "nbt". The name with a null byte needs its length of 9 spelled out, or the
    // string would end after "nul".
    const std::vector<Case> cases = {
        {"a/b/c.nbt", "castle", "nbt", "c.nbt"},
        {"a\\b\\c.nbt", "castle", "nbt", "c.nbt"},
        {"C:c.nbt", "castle", "nbt", "c.nbt"},
        {"C:\\builds\\c.nbt", "castle", "nbt", "c.nbt"},
        {"dir/c.nbt/", "castle", "nbt", "c.nbt"},
        {"c.nbt/.", "castle", "nbt", "c.nbt"},
        {"Castle.NBT", "castle", "nbt", "Castle.NBT"},
        {"castle", "my-castle", "nbt", "my-castle.nbt"},
        {"castle.schem", "my-castle", "nbt", "my-castle.nbt"},
        {"castle.xnbt", "my-castle", "nbt", "my-castle.nbt"},
        {"", "my-castle", "nbt", "my-castle.nbt"},
        {".", "my-castle", "nbt", "my-castle.nbt"},
        {"..", "my-castle", "nbt", "my-castle.nbt"},
        {"a/b/..", "my-castle", "nbt", "my-castle.nbt"},
        {"/", "my-castle", "nbt", "my-castle.nbt"},
        {"tower.litematic", "t", "litematic", "tower.litematic"},
        // The fallback is reduced to one component too.
        {"", "../../etc/passwd", "nbt", "passwd.nbt"},
        {"", "a\\b\\tower", "schem", "tower.schem"},
        {"", "..", "nbt", "schematic.nbt"},
        {"", "", "nbt", "schematic.nbt"},
        // An empty stem, and what the checked join refuses.
        {".nbt", "castle", "nbt", "schematic.nbt"},
        {"dir/.NBT", "castle", "nbt", "schematic.NBT"},
        {"a:b.nbt", "castle", "nbt", "b.nbt"},
        {"ab:c.nbt", "castle", "nbt", "ab_c.nbt"},
        {std::string("nul\0l.nbt", 9), "castle", "nbt", "nul_l.nbt"},
        {"", "my:castle", "nbt", "my_castle.nbt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_name + " | " + c.fallback);
        const std::string stored = ensure_schematic_extension(c.file_name, c.fallback, c.extension);
        EXPECT_EQ(stored, c.stored);
        EXPECT_TRUE(platform::is_plain_component(stored));
    }
}

}  // namespace
}  // namespace vexora
