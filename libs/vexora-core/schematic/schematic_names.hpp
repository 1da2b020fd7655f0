#pragma once
// The file name a downloaded schematic is stored under.

#include <string>
#include <string_view>

namespace vexora {

// The last component of `file_name` (after the last "/" or "\", a drive prefix such as "C:"
// dropped) when it ends, ASCII case ignored, with "." and `extension` (given lower case);
// otherwise the last component of `fallback_stem`, "." and the extension. A stem left empty
// becomes "schematic"; ':' and NUL become '_'. The result is always one plain file-name
// component, so joining it to a folder stays inside that folder.
std::string ensure_schematic_extension(std::string_view file_name, std::string_view fallback_stem,
                                       std::string_view extension);

}  // namespace vexora
