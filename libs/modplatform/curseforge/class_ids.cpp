/*
 * Compares the kind with fixed names and returns views of string literals, which stay valid for
 * the whole run.
 */
#include "modplatform/curseforge/class_ids.hpp"

namespace modplatform {

std::string_view curseforge_class_id(std::string_view kind) {
    if (kind == "resourcepack") return "12";
    if (kind == "modpack") return "4471";
    if (kind == "shader") return "6552";
    if (kind == "datapack") return "6945";
    return "6";
}

}  // namespace modplatform
