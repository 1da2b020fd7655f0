#pragma once
// Text from child processes and file names, made fit for records that hold UTF-8.

#include <string>
#include <string_view>

namespace java {

// The bytes decoded as UTF-8, each maximal invalid subpart replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);
// The text without Unicode white space (the White_Space property) at either end.
std::string_view trim_unicode(std::string_view text);

}  // namespace java
