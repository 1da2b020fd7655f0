/*
 * Hands the built-in pack list straight back, using neither arguments nor services.
 */
#include "app/commands/featured.hpp"

#include "vexora-core/featured/featured_packs.hpp"

namespace app {

Answer<std::vector<vexora::FeaturedPack>> featured_packs_handler(const NoArgs&, Services&) {
    return vexora::builtin_featured_packs();
}

}  // namespace app
