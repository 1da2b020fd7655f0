#include "app/commands/featured.hpp"

#include "vexora-core/featured/featured_packs.hpp"

namespace app {

CommandResult featured_packs_command(const Args&, Services&) {
    return vexora::serialize_featured_packs(vexora::builtin_featured_packs());
}

}  // namespace app
