#pragma once
// The class number of a project kind, which the CurseForge operations put into their queries.

#include <string>
#include <string_view>

namespace modplatform {

// "6" for "mod" and any kind not known; "12", "4471", "6552", "6945" for "resourcepack",
// "modpack", "shader", "datapack" (case matters).
std::string_view curseforge_class_id(std::string_view kind);

}  // namespace modplatform
