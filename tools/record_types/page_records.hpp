#pragma once
// The module of the records the page receives, as the front end imports it.

#include <string>

namespace record_types {

std::string page_records_module();

}  // namespace record_types
