#pragma once
// The module of the page's half of the command table, as the front end imports it: for every
// command of the shipped table its argument type and its answer type, every event's payload
// type, and every record they contain; then the same as data for the page's check: the shape of
// every record, of every command's answer and of every event's payload.

#include <string>

namespace record_types {

std::string page_commands_module();

}  // namespace record_types
