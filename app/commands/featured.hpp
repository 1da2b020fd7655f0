#pragma once
// The built-in featured packs, answered as the front end lists them.

#include "app/frame/command.hpp"
#include "vexora-core/featured/featured_packs.hpp"

namespace app {

Answer<std::vector<vexora::FeaturedPack>> featured_packs_handler(const NoArgs& args,
                                                                 Services& services);
inline constexpr SyncCommand featured_packs_command{featured_packs_handler};

}  // namespace app
