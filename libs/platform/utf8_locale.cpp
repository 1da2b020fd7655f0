/*
 * Gives the calling thread a locale built from C.UTF-8 for characters and plain C for the rest.
 */
#include "platform/utf8_locale.hpp"

#include <locale.h>

#include <type_traits>

namespace platform {

static_assert(std::is_pointer_v<locale_t>, "locale_t is kept as a pointer");

ScopedUtf8Locale::ScopedUtf8Locale()
    : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (utf8_ != nullptr) previous_ = uselocale(static_cast<locale_t>(utf8_));
}

ScopedUtf8Locale::~ScopedUtf8Locale() {
    if (utf8_ == nullptr) return;
    // Goes first, since a locale still in use must not be freed.
    uselocale(static_cast<locale_t>(previous_));
    freelocale(static_cast<locale_t>(utf8_));
}

}  // namespace platform
