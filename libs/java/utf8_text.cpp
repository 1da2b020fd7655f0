/*
 * Forwards both text helpers to the platform library, so Java code follows its UTF-8 and
 * white-space rules.
 */
#include "java/utf8_text.hpp"

#include <algorithm>

#include "platform/unicode_space.hpp"
#include "platform/utf8_text.hpp"

namespace java {

std::string utf8_lossy(std::string_view s) { return platform::utf8_replacing(s); }

std::string_view trim_unicode(std::string_view s) { return platform::trim_unicode_space(s); }

}  // namespace java
