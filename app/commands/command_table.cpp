#include "app/commands/command_table.hpp"

#include "app/commands/accounts.hpp"
#include "app/commands/cache.hpp"
#include "app/commands/cli.hpp"
#include "app/commands/content.hpp"
#include "app/commands/export.hpp"
#include "app/commands/featured.hpp"
#include "app/commands/global_files.hpp"
#include "app/commands/instances.hpp"
#include "app/commands/java.hpp"
#include "app/commands/launch.hpp"
#include "app/commands/launcher.hpp"
#include "app/commands/logs.hpp"
#include "app/commands/microsoft_login.hpp"
#include "app/commands/modpack_catalog.hpp"
#include "app/commands/modpack_preflight.hpp"
#include "app/commands/modpacks.hpp"
#include "app/commands/news.hpp"
#include "app/commands/open.hpp"
#include "app/commands/pack_files.hpp"
#include "app/commands/packwiz_packs.hpp"
#include "app/commands/release_notes.hpp"
#include "app/commands/schematic_library.hpp"
#include "app/commands/schematics.hpp"
#include "app/commands/screenshots.hpp"
#include "app/commands/servers.hpp"
#include "app/commands/settings.hpp"
#include "app/commands/share_compare.hpp"
#include "app/commands/share_forge.hpp"
#include "app/commands/share_links.hpp"
#include "app/commands/share_params.hpp"
#include "app/commands/share_publish.hpp"
#include "app/commands/share_relink.hpp"
#include "app/commands/share_repo.hpp"
#include "app/commands/skin_changes.hpp"
#include "app/commands/skins.hpp"
#include "app/commands/updates.hpp"
#include "app/commands/versions.hpp"
#include "app/commands/worlds.hpp"

namespace app {

namespace {

Command inline_command(std::string name, SyncHandler handler) {
    return {std::move(name), CommandKind::Inline, std::move(handler), {}};
}
Command sync(std::string name, SyncHandler handler = {}) {
    return {std::move(name), CommandKind::Synchronous, std::move(handler), {}};
}
Command async(std::string name, AsyncHandler handler = {}) {
    return {std::move(name), CommandKind::Asynchronous, {}, std::move(handler)};
}

}  // namespace

CommandTable command_table(LaunchFlow flow) {
    return {
        // Handled inside the dispatcher.
        inline_command("stop", stop_command),
        inline_command("cancel_op", cancel_op_command),
        inline_command("get_running", get_running_command),
        inline_command("launch", launch_command(std::move(flow))),
        inline_command("start_microsoft_login", start_microsoft_login_command),
        inline_command("featured_packs", featured_packs_command),
        inline_command("clear_ms_login_cookies", clear_ms_login_cookies_command),
        // Synchronous: launcher.
        sync("update_block_reason", update_block_reason_command),
        sync("restart_app", restart_app_command),
        sync("cli_ready", cli_ready_command),
        sync("cli_status", cli_status_command),
        sync("install_cli", install_cli_command),
        sync("uninstall_cli", uninstall_cli_command),
        sync("set_menu_commands", set_menu_commands_command),
        sync("open_dir", open_dir_command),
        sync("open_file", open_file_command),
        sync("reveal_path", reveal_path_command),
        sync("open_instance_dir", open_instance_dir_command),
        // Synchronous: instances and settings.
        sync("get_instances", get_instances_command),
        sync("get_instance", get_instance_command),
        sync("update_instance", update_instance_command),
        sync("delete_instance", delete_instance_command),
        sync("set_active_instance", set_active_instance_command),
        sync("import_instance_branding", import_instance_branding_command),
        sync("get_settings", get_settings_command),
        sync("save_settings", save_settings_command),
        sync("default_settings", default_settings_command),
        sync("default_download_dir", default_download_dir_command),
        sync("read_log", read_log_command),
        sync("tail_log", tail_log_command),
        // Synchronous: accounts and skins.
        sync("get_accounts", get_accounts_command),
        sync("select_account", select_account_command),
        sync("remove_account", remove_account_command),
        sync("add_offline_account", add_offline_account_command),
        sync("list_skins", list_skins_command),
        sync("delete_skin", delete_skin_command),
        // Synchronous: java.
        sync("delete_java_runtime", delete_java_runtime_command),
        // Synchronous: modpacks.
        sync("install_modpack", install_modpack_command),
        sync("install_modpack_file", install_modpack_file_command),
        sync("update_modpack", update_modpack_command),
        sync("sync_modpack", sync_modpack_command),
        sync("repair_modpack", repair_modpack_command),
        sync("reinstall_modpack", reinstall_modpack_command),
        sync("reinstall_loader", reinstall_loader_command),
        sync("set_modpack_locked", set_modpack_locked_command),
        // Synchronous: content.
        sync("set_content_enabled", set_content_enabled_command),
        sync("remove_content", remove_content_command),
        // Synchronous: worlds and servers.
        sync("world_icon", world_icon_command),
        sync("delete_world", delete_world_command),
        sync("set_datapack_enabled", set_datapack_enabled_command),
        sync("remove_datapack", remove_datapack_command),
        sync("save_servers", save_servers_command),
        sync("toggle_star", toggle_star_command),
        sync("list_screenshots", list_screenshots_command),
        sync("delete_screenshot", delete_screenshot_command),
        // Synchronous: global files.
        sync("global_files_config", global_files_config_command),
        sync("global_files_symlink_support", global_files_symlink_support_command),
        sync("global_files_tree", global_files_tree_command),
        sync("open_global_files_folder", open_global_files_folder_command),
        sync("reveal_global_files_config", reveal_global_files_config_command),
        sync("open_windows_developer_settings", open_windows_developer_settings_command),
        // Synchronous: sharing.
        sync("resolve_packwiz_share", resolve_packwiz_share_command),
        sync("sync_from_shared", sync_from_shared_command),
        // Synchronous: schematics.
        sync("open_schematic_folder", open_schematic_folder_command),
        sync("cancel_schematic_operation", cancel_schematic_operation_command),
        // Asynchronous: launcher.
        async("uninstall_game", uninstall_game_command),
        async("set_integration", set_integration_command),
        async("check_for_update", check_for_update_command),
        async("release_changelog", release_changelog_command),
        async("install_update", install_update_command),
        async("screenshot_thumb", screenshot_thumb_command),
        async("cached_image", cached_image_command),
        async("cache_images", cache_images_command),
        async("clear_cache", clear_cache_command),
        async("cache_size", cache_size_command),
        async("upload_log", upload_log_command),
        async("get_news", get_news_command),
        async("get_playercount", get_playercount_command),
        // Asynchronous: instances and settings.
        async("create_custom_instance", create_custom_instance_command),
        // Asynchronous: accounts and skins.
        async("account_status", account_status_command),
        async("skin_profile", skin_profile_command),
        async("set_cape", set_cape_command),
        async("export_skin", export_skin_command),
        async("duplicate_skin", duplicate_skin_command),
        async("create_preset", create_preset_command),
        async("update_preset", update_preset_command),
        async("apply_saved_skin", apply_saved_skin_command),
        async("seed_current_skin", seed_current_skin_command),
        // Asynchronous: java and versions.
        async("java_info", java_info_command),
        async("download_java", download_java_command),
        async("list_java_runtimes", list_java_runtimes_command),
        async("loader_versions", loader_versions_command),
        async("minecraft_versions", minecraft_versions_command),
        async("supported_loaders", supported_loaders_command),
        // Asynchronous: modpacks.
        async("search_modpacks", search_modpacks_command),
        async("modpack_filter_options", modpack_filter_options_command),
        async("modpack_versions", modpack_versions_command),
        async("modpack_status", modpack_status_command),
        async("preflight_modpack", preflight_modpack_command),
        async("preflight_modpack_file", preflight_modpack_file_command),
        async("validate_manual_mod", validate_manual_mod_command),
        async("scan_manual_mods", scan_manual_mods_command),
        async("write_temp_pack", write_temp_pack_command),
        async("detect_pack_file", detect_pack_file_command),
        async("extract_packwiz_pack", extract_packwiz_pack_command),
        async("create_packwiz_instance", create_packwiz_instance_command),
        async("inspect_packwiz", inspect_packwiz_command),
        async("inspect_packwiz_flavors", inspect_packwiz_flavors_command),
        async("set_packwiz_flavors", set_packwiz_flavors_command),
        async("switch_packwiz_branch", switch_packwiz_branch_command),
        async("list_packwiz_branches", list_packwiz_branches_command),
        async("scan_importable", scan_importable_command),
        async("import_external", import_external_command),
        // Asynchronous: content.
        async("list_mods", list_mods_command),
        async("mod_info", mod_info_command),
        async("search_content", search_content_command),
        async("content_filter_options", content_filter_options_command),
        async("content_detail", content_detail_command),
        async("content_versions", content_versions_command),
        async("content_changelog", content_changelog_command),
        async("install_content", install_content_command),
        async("install_content_version", install_content_version_command),
        async("update_all_content", update_all_content_command),
        async("update_selected_content", update_selected_content_command),
        // Asynchronous: worlds and servers.
        async("list_worlds", list_worlds_command),
        async("backup_world", backup_world_command),
        async("list_world_backups", list_world_backups_command),
        async("export_world", export_world_command),
        async("list_datapacks", list_datapacks_command),
        async("install_datapack", install_datapack_command),
        async("list_servers", list_servers_command),
        async("ping_server", ping_server_command),
        // Asynchronous: global files.
        async("sync_global_files", sync_global_files_command),
        async("set_instance_global_files", set_instance_global_files_command),
        async("save_global_files_profile", save_global_files_profile_command),
        async("delete_global_files_profile", delete_global_files_profile_command),
        // Asynchronous: export.
        async("export_modpack", export_modpack_command),
        async("export_modpack_selected", export_modpack_selected_command),
        async("export_tree", export_tree_command),
        async("list_export_configs", list_export_configs_command),
        async("save_export_config", save_export_config_command),
        async("delete_export_config", delete_export_config_command),
        async("run_export_config", run_export_config_command),
        async("unsup_public_key", unsup_public_key_command),
        async("regenerate_unsup_key", regenerate_unsup_key_command),
        // Asynchronous: sharing.
        async("forge_connect", forge_connect_command),
        async("forge_disconnect", forge_disconnect_command),
        async("forge_remembered", forge_remembered_command),
        async("forge_token_present", forge_token_present_command),
        async("share_params", share_params_command),
        async("set_share_params", set_share_params_command),
        async("share_repo_info", share_repo_info_command),
        async("share_diff", share_diff_command),
        async("share_pending_changes", share_pending_changes_command),
        async("publish_pack", publish_pack_command),
        async("relink_share", relink_share_command),
        async("share_link", share_link_command),
        async("write_share_file", write_share_file_command),
        async("disconnect_share", disconnect_share_command),
        async("write_export_file", write_export_file_command),
        // Asynchronous: schematics.
        async("list_schematics", list_schematics_command),
        async("import_schematic", import_schematic_command),
        async("remove_schematic", remove_schematic_command),
        async("convert_schematic", convert_schematic_command),
        async("download_schematic", download_schematic_command),
        async("scan_schematic_downloads", scan_schematic_downloads_command),
        async("schematics_home", schematics_home_command),
        async("schematics_search", schematics_search_command),
        async("schematics_filters", schematics_filters_command),
        async("schematics_status", schematics_status_command),
        async("schematic_stats", schematic_stats_command),
        async("schematic_detail", schematic_detail_command),
    };
}

CommandTable shipped_command_table() { return command_table(vexora::launch_flow); }

}  // namespace app
