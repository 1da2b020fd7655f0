#include "platform/path_join.hpp"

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
    return base / std::filesystem::path(component);
}

}  // namespace platform
