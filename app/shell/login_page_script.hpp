#pragma once
// The script that the sign-in window adds to every document of its top frame, before the
// page's own scripts: it types the device code into the verification page, presses its submit
// button once, and keeps replacing the OAuth application's display name with the product's.

#include <string>
#include <string_view>

namespace app::shell {

// The code without the characters that could end or break the script's string constant: every
// quotation mark, less-than sign, backslash and line feed is dropped, the rest kept in order.
std::string clean_user_code(std::string_view code);

// The script for one window. `cleaned_code` is placed once, as a string constant; an empty
// `app_name` leaves every name on the pages as it is.
std::string login_page_script(std::string_view cleaned_code, std::string_view app_name);

}  // namespace app::shell
