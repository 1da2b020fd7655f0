#include "mossbell/msa/auth_error.hpp"

#include <fmt/format.h>

namespace mossbell {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

}  // namespace

std::string AuthError::to_string() const {
    return std::visit(
        Overload{
            [](const Declined&) -> std::string { return "declined"; },
            [](const TimedOut&) -> std::string { return "timed out"; },
            [](const OutdatedToken&) -> std::string { return "outdated token"; },
            [](const DoesNotOwnGame&) -> std::string { return "does not own the game"; },
            [](const InvalidStatus& e) { return fmt::format("invalid status: {}", e.status); },
            [](const RefreshRejected& e) { return "refresh token rejected: " + e.description; },
            [](const Unknown& e) { return "unknown: " + e.text; },
            [](const Internal& e) { return "internal: " + e.error.text(); },
        },
        value);
}

std::string AuthError::debug() const {
    return std::visit(
        Overload{
            [](const Declined&) -> std::string { return "Declined"; },
            [](const TimedOut&) -> std::string { return "TimedOut"; },
            [](const OutdatedToken&) -> std::string { return "OutdatedToken"; },
            [](const DoesNotOwnGame&) -> std::string { return "DoesNotOwnGame"; },
            [](const InvalidStatus& e) { return fmt::format("InvalidStatus({})", e.status); },
            [](const RefreshRejected& e) {
                return "RefreshRejected(" + debug_quoted(e.description) + ")";
            },
            [](const Unknown& e) { return "Unknown(" + debug_quoted(e.text) + ")"; },
            [](const Internal& e) { return "Internal(" + e.error.debug() + ")"; },
        },
        value);
}

}  // namespace mossbell
