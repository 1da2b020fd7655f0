#include "app/shell/content_security.hpp"

#include <cctype>

namespace app::shell {

std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string> hashes) {
    std::string out;
    bool found = false;
    std::size_t start = 0;
    while (start <= policy.size()) {
        std::size_t end = policy.find(';', start);
        if (end == std::string_view::npos) end = policy.size();
        std::string_view directive = policy.substr(start, end - start);
        if (start != 0) out += ';';
        out += directive;
        // Directive names are case-insensitive; the first of a name counts, later ones are ignored.
        const std::size_t name_at = directive.find_first_not_of(" \t");
        std::string name;
        if (name_at != std::string_view::npos)
            for (std::size_t i = name_at;
                 i < directive.size() && directive[i] != ' ' && directive[i] != '\t'; ++i)
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(directive[i])));
        if (!found && name == "script-src") {
            found = true;
            while (out.ends_with(' ') || out.ends_with('\t')) out.pop_back();
            for (const auto& hash : hashes) out += " '" + hash + "'";
        }
        start = end + 1;
    }
    return out;
}

}  // namespace app::shell
