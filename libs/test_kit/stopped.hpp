#pragma once
// A stop token whose stop is already requested, for work that must see a cancel at its first
// look.

#include "runtime/stop.hpp"

namespace test_kit {

inline runtime::StopToken stopped_token() {
    runtime::StopSource source;
    source.request_stop();
    return source.get_token();
}

}  // namespace test_kit
