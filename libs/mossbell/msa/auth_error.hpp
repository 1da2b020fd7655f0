#pragma once
// The one failure of the sign-in library's steps. Users see it by its debug rendering after
// "authentication failed: ", so variant names are part of what users see. No variant ever
// carries a token.

#include <cstdint>
#include <string>
#include <variant>

#include "mossbell/base/error.hpp"

namespace mossbell {

struct AuthError {
    struct Declined {};
    struct TimedOut {};
    struct OutdatedToken {};
    struct DoesNotOwnGame {};
    struct InvalidStatus {
        std::uint16_t status = 0;
    };
    struct RefreshRejected {
        std::string description;
    };
    struct Unknown {
        std::string text;
    };
    // A failure of the HTTP client, of decoding a reply or of the token reader, kept whole.
    struct Internal {
        AnyError error;
    };
    std::variant<Declined, TimedOut, OutdatedToken, DoesNotOwnGame, InvalidStatus, RefreshRejected,
                 Unknown, Internal>
        value;

    // "declined", "invalid status: 503", "refresh token rejected: …", "internal: …"
    std::string to_string() const;
    // Declined, InvalidStatus(503), Unknown("…"), Internal(<the error's debug rendering>)
    std::string debug() const;
};

}  // namespace mossbell
