#pragma once
// The inline scripts of an HTML page: the texts of its script elements without a src
// attribute, exactly as they stand between the tags, which is what a content-security hash
// covers.

#include <string>
#include <string_view>
#include <vector>

namespace frontend::embed_generator {

std::vector<std::string> inline_scripts(std::string_view html);

}  // namespace frontend::embed_generator
