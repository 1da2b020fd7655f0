#include "app/frame/app_state.hpp"

namespace app {

CancelFlag register_cancel_flag(CancelFlags& flags, const std::string& key) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    flags.with([&](auto& map) { map[key] = flag; });
    return flag;
}

void remove_cancel_flag(CancelFlags& flags, const std::string& key, const CancelFlag& flag) {
    flags.with([&](auto& map) {
        auto it = map.find(key);
        if (it != map.end() && it->second == flag) map.erase(it);
    });
}

}  // namespace app
