#pragma once
// The module of the page's half of the command table, as the front end imports it: for every
// command of the shipped table its argument type and its answer type, and every record they
// contain.

#include <string>

namespace record_types {

std::string page_commands_module();

}  // namespace record_types
