#include "app/frame/args.hpp"

#include <fmt/format.h>

namespace app {

std::optional<std::string> Args::bytes_refusal(std::string_view key) const {
    if (!bytes_) return std::nullopt;
    return fail(key, fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                                 command_, key));
}

}  // namespace app
