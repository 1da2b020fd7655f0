/*
 * Unpacks the arguments of the skin commands and passes them to the vexora skin library. The list
 * and the delete do their work before the handler returns. The other handlers return a closure
 * that owns a copy of its arguments and works when it is called, when the handler's own references
 * may be gone.
 */
#include "app/commands/skins.hpp"

#include <cstdint>
#include <vector>

#include "vexora-core/skins/presets.hpp"
#include "vexora-core/skins/skin_library.hpp"

namespace app {

Answer<vexora::AccountSkins> list_skins_handler(const ListSkinsArgs& args, Services& services) {
    const auto& [account_id] = args;
    return vexora::normalize_skin_names(services.state.core, account_id);
}

Answer<void> delete_skin_handler(const DeleteSkinArgs& args, Services& services) {
    // Bindings go by position, not by name: swapping the two strings in DeleteSkinArgs would still
    // compile here, but exchange account and skin.
    const auto& [account_id, skin_id] = args;
    return answer(vexora::delete_skin(services.state.core, account_id, skin_id));
}

Deferred<vexora::SavedSkin> create_preset_handler(const CreatePresetArgs& args,
                                                  Services& services) {
    // `mutable` lets the moves below empty the closure's own copy instead of copying the image
    // bytes again, so the closure is good for one call.
    return [core = services.state.core, values = args]() mutable {
        auto& [account_id, name, model, cape_id, data, url] = values;
        return answer(vexora::create_saved_skin(core, account_id, name, model, std::move(cape_id),
                                                {std::move(data), std::move(url)}));
    };
}

Deferred<vexora::SavedSkin> update_preset_handler(const UpdatePresetArgs& args,
                                                  Services& services) {
    return [core = services.state.core, values = args]() mutable {
        auto& [account_id, skin_id, name, model, cape_id, data] = values;
        return answer(vexora::update_preset(
            core, account_id, skin_id,
            {std::move(name), std::move(model), std::move(cape_id), std::move(data)}));
    };
}

Deferred<vexora::SavedSkin> duplicate_skin_handler(const DuplicateSkinArgs& args,
                                                   Services& services) {
    return [core = services.state.core, values = args]() {
        auto& [account_id, skin_id, name] = values;
        return answer(vexora::duplicate_skin(core, account_id, skin_id, name));
    };
}

Deferred<std::string> export_skin_handler(const ExportSkinArgs& args, Services&) {
    // Needs no core: source and name are all that the export works on.
    return [values = args]() -> Answer<std::string> {
        auto& [source, name] = values;
        return vexora::export_skin(source, name);
    };
}

}  // namespace app
