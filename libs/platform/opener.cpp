#include "platform/opener.hpp"

#include "platform/process.hpp"

namespace platform {

std::expected<void, std::string> open_with_system(const std::string& target) {
    if (target.empty()) {
        return std::unexpected(std::string("cannot open an empty location"));
    }
    // xdg-open has no "--": a leading dash would be read as one of its options.
    if (target.front() == '-') {
        return std::unexpected("cannot open '" + target + "': it would be read as an option");
    }
    SpawnOptions options;
    options.stdin_ = Stdio::null_device();
    auto child = spawn({"xdg-open", target}, options);
    if (!child) {
        return std::unexpected(child.error());
    }
    child->detach();
    return {};
}

}  // namespace platform
