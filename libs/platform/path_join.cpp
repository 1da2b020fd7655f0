#include "platform/path_join.hpp"

#include "platform/path_text.hpp"

namespace platform {

bool is_plain_component(std::string_view component) {
    if (component.empty() || component == "." || component == "..") {
        return false;
    }
    return component.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::optional<std::filesystem::path> checked_join(const std::filesystem::path& base,
                                                  std::string_view component) {
    if (!is_plain_component(component)) {
        return std::nullopt;
    }
    return base / path_from_text(component);
}

bool check_relative_path(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        if (!is_plain_component(path.substr(start, slash - start))) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

}  // namespace platform
