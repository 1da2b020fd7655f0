#pragma once
// Readable names made from the file names of pack files.

#include <string>
#include <string_view>

namespace vexora {

// "mods/sodium-fabric-0.5.8+mc1.20.4.jar" -> "Sodium": the file name without its extension,
// loader and version parts, words capitalised.
std::string display_name_from_file(std::string_view path);
// The first character in upper case (full Unicode mapping), the rest kept.
std::string capitalize_first(std::string_view word);

}  // namespace vexora
