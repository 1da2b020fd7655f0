#pragma once
// The built-in featured packs, answered as the front end lists them.

#include "app/frame/command.hpp"

namespace app {

CommandResult featured_packs_command(const Args& args, Services& services);

}  // namespace app
