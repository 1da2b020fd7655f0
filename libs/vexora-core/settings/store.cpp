#include "vexora-core/settings/store.hpp"

#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/dir_lock.hpp"
#include "platform/protection.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_lock.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora/build_config.hpp"

namespace vexora {

namespace {

constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// The record as the file holds it: values that do not unprotect stay sealed (protected_text.hpp).
CoreResult<LauncherSettings> read_stored(const path& data_dir) {
    path file = settings_path(data_dir);
    auto text = platform::read_file(file);
    if (!text) {
        if (text.error() == std::errc::no_such_file_or_directory)
            return default_launcher_settings();
        return std::unexpected(CoreError::io(file, text.error()));
    }
    // Text that is not UTF-8 is a failure to read the file, not a fault of the record in it.
    if (!utf8::is_well_formed(*text))
        return std::unexpected(CoreError::io(file, std::string(kNotUtf8)));
    auto settings = deserialize_LauncherSettings(*text);
    if (!settings) return std::unexpected(CoreError::serialization("settings", settings.error()));
    return std::move(*settings);
}

}  // namespace

CoreResult<LauncherSettings> load_settings(const path& data_dir) {
    auto settings = read_stored(data_dir);
    // Nothing outside the store sees a sealed value: not the front end, not a client that
    // would send it as a token.
    if (settings) drop_sealed(*settings);
    return settings;
}

namespace {

// The lock of the data folder itself, which guards settings.json across threads and processes.
CoreResult<platform::DirLock> lock_settings(const path& data_dir) {
    return lock_data_folder(data_dir);
}

// Under the settings' lock.
CoreResult<void> store_locked(const CoreContext& core, const LauncherSettings& settings) {
    const path& data_dir = core.data_dir;
    auto stored = read_stored(data_dir);
    bool was_on =
        stored ? stored->global_files_enabled : default_launcher_settings().global_files_enabled;
    if (settings.global_files_enabled != was_on && core.hooks->switch_global_files) {
        if (auto pass = core.hooks->switch_global_files(data_dir, settings.global_files_enabled);
            !pass)
            return pass;
    }
    // The key must exist before the record is written, so that no token is ever left out.
    if (auto key = platform::ensure_protection_key(); !key)
        return std::unexpected(CoreError::io(data_dir, key.error()));
    // Values that did not unprotect go back as they were stored unless the record replaces them
    // (the rule is keep_sealed's); an unreadable file has none to keep.
    LauncherSettings merged = settings;
    if (stored) keep_sealed(merged, *stored);
    path file = settings_path(data_dir);
    if (auto written = platform::atomic_replace(file, serialize_LauncherSettings_pretty(merged));
        !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

}  // namespace

CoreResult<void> store_settings(const CoreContext& core, const LauncherSettings& settings) {
    auto lock = lock_settings(core.data_dir);
    if (!lock) return std::unexpected(lock.error());
    return store_locked(core, settings);
}

CoreResult<LauncherSettings> modify_settings(const CoreContext& core,
                                             const std::function<void(LauncherSettings&)>& change) {
    auto lock = lock_settings(core.data_dir);
    if (!lock) return std::unexpected(lock.error());
    auto settings = load_settings(core.data_dir);
    if (!settings) return std::unexpected(settings.error());
    change(*settings);
    if (auto stored = store_locked(core, *settings); !stored)
        return std::unexpected(stored.error());
    return std::move(*settings);
}

std::string curseforge_api_key(const path& data_dir) {
    auto settings = load_settings(data_dir);
    if (settings && settings->curseforge_api_key && !is_blank(*settings->curseforge_api_key))
        return *settings->curseforge_api_key;
    return std::string(build::kCurseforgeApiKey);
}

}  // namespace vexora
