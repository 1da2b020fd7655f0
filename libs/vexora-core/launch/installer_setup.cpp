/*
 * Fills a MojangInstaller from the launch context: directories, Java choice, account identity and
 * window size. configure_game_installer writes straight into the installer and returns at the
 * first error, so after a failure it is only partly configured and must not be used to install.
 */
#include "vexora-core/launch/installer_setup.hpp"

#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

constexpr std::size_t kOfflineNameBytes = 16;

bool is_set(const std::optional<std::string>& text) { return text && !is_blank(*text); }

}  // namespace

// The limit counts bytes, not characters, and a UTF-8 character is never split. Fifteen ASCII
// letters followed by a two-byte character make 17 bytes; byte 16 is a continuation byte, so the
// cut moves back to 15 and the whole last character goes.
std::string offline_launch_name(std::string_view username) {
    if (username.size() <= kOfflineNameBytes) return std::string(username);
    std::size_t cut = kOfflineNameBytes;
    // Back off while the byte after the cut continues the character before it.
    while (cut > 0 && (static_cast<unsigned char>(username[cut]) & 0xC0) == 0x80) --cut;
    return std::string(username.substr(0, cut));
}

// The first match wins: the instance's own Java path, even if a policy is also set, then the
// policy, then temurin, then Mojang's runtime with the system's as fallback. A blank instance
// policy defers to the settings. "custom" without a usable path falls through to temurin like any
// unrecognised policy.
mossbell::JvmPolicy launch_jvm_policy(const LaunchContext& context,
                                      const std::optional<std::filesystem::path>& temurin) {
    using P = mossbell::JvmPolicy;
    const Instance& instance = context.instance;
    const LauncherSettings& settings = context.settings;
    if (is_set(instance.java_path))
        return P{P::Static{platform::path_from_text(*instance.java_path)}};
    const std::string& policy =
        is_set(instance.java_policy) ? *instance.java_policy : settings.java_policy;
    if (policy == "system") return P{P::System{}};
    if (policy == "custom" && is_set(settings.java_path))
        return P{P::Static{platform::path_from_text(*settings.java_path)}};
    if (temurin) return P{P::Static{*temurin}};
    return P{P::MojangThenSystem{}};
}

CoreResult<void> configure_game_installer(mossbell::MojangInstaller& installer,
                                          const LaunchContext& context,
                                          const std::optional<std::filesystem::path>& temurin) {
    mossbell::BaseInstaller& b = installer.base;
    b.versions_dir = versions_dir(context.data_dir);
    b.assets_dir = assets_dir(context.data_dir);
    b.libraries_dir = libraries_dir(context.data_dir);
    b.jvm_dir = jvm_dir(context.data_dir);
    b.bin_dir = shared_bin_dir(context.data_dir);
    auto game = game_dir(context.data_dir, context.instance.id);
    if (!game) return std::unexpected(game.error());
    b.game_dir = *game;
    b.launcher_name = "VexoraLauncher";
    b.launcher_version = "0.9.2";
    b.jvm_policy = launch_jvm_policy(context, temurin);

    if (context.account.kind == AccountKind::Microsoft) {
        // A Microsoft account without a session is an error; it does not fall back to offline
        // play.
        if (!context.session)
            return std::unexpected(CoreError::other(
                "Your Microsoft session is no longer available — please sign in again."));
        b.auth_uuid = context.session->uuid;
        b.auth_username = context.session->username;
        b.auth_access_token = context.session->access_token;
        b.auth_xuid = context.session->xuid;
        b.auth_type = "msa";
    } else {
        b.auth_username = offline_launch_name(context.account.username);
        // Derived from the shortened name, so id and name agree; the same name gives the same id
        // on every launch.
        auto id = uuid::v3("OfflinePlayer:" + b.auth_username);
        if (!id) return std::unexpected(CoreError::process("offline player id: " + id.error()));
        b.auth_uuid = *id;
        // Cleared explicitly so that nothing the installer already held is passed on for an
        // offline account.
        b.auth_access_token.clear();
        b.auth_type.clear();
        b.auth_xuid.clear();
    }

    // The instance's resolution replaces the default as a pair; with neither set, the installer's
    // is reset.
    const auto& size = context.instance.resolution ? context.instance.resolution
                                                   : context.settings.default_resolution;
    if (size)
        b.resolution = mossbell::Resolution{size->first, size->second};
    else
        b.resolution.reset();
    return {};
}

}  // namespace vexora
