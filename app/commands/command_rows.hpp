/*
 * Walks a visitor through the full list of commands, one call per command, in a single function
 * template. The visitor method chosen for a row carries the command's kind, and the command object
 * arrives with its own type, so a visitor can read its argument and answer types at compile time.
 * In command_table.cpp the visitor appends each row to a table. Since the list exists once,
 * whatever is built from it has the same names and kinds.
 */
#pragma once
// The shipped command table as typed rows: each command's name, kind and command, whose types
// name its argument record and its answer. The application builds its table from these rows
// (command_table.hpp), and tools/record_types writes the page's types from the same rows.
//
// A Rows visitor has inline_row, sync, async and cancellable, each taking the name and the
// command; a command has `Arguments` and `Value` types.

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

// rows is changed in place and stays the caller's; flow is only read, and only by the launch row.
// To add a command, include its header above and add one call in the group of its kind. The name
// is a plain string that the compiler does not compare with the command object; by convention it
// is the object's name without _command. A name given twice is not noticed here: the table builder
// would simply append both rows.
template <class Rows>
void command_rows(Rows& rows, const LaunchFlow& flow) {
    // Handled inside the dispatcher.
    rows.inline_row("stop", stop_command);
    // In the table, an inline row keeps its command in the same slot as a synchronous one. Only
    // CommandKind::Inline tells them apart, so the visitor method called here settles how the
    // command is marked.
    rows.inline_row("cancel_op", cancel_op_command);
    rows.inline_row("get_running", get_running_command);
    // The one row whose command is built at run time. The others pass ready objects, while this
    // one is made from the flow given to command_table, so a table with another launch flow
    // differs from the shipped one in this row alone.
    rows.inline_row("launch", launch_command(flow));
    rows.inline_row("start_microsoft_login", start_microsoft_login_command);
    rows.inline_row("featured_packs", featured_packs_command);
    rows.inline_row("clear_ms_login_cookies", clear_ms_login_cookies_command);
    // Synchronous: launcher.
    rows.sync("update_block_reason", update_block_reason_command);
    rows.sync("build_features", build_features_command);
    rows.sync("restart_app", restart_app_command);
    // This command empties what it reads: the first call gets the pending link and command line,
    // and later calls get null. A front end has to keep the first answer.
    rows.sync("cli_ready", cli_ready_command);
    rows.sync("cli_status", cli_status_command);
    // The shim is already on disk when this answers, so a cli_status that follows reports it as
    // installed. For a copy run by the package manager nothing is written, and cli_status can
    // still say that no shim is installed.
    rows.sync("install_cli", install_cli_command);
    rows.sync("uninstall_cli", uninstall_cli_command);
    // The handler ignores its arguments and succeeds, yet its record still marks items, and the id
    // and label of each item, as required.
    rows.sync("set_menu_commands", set_menu_commands_command);
    rows.sync("open_dir", open_dir_command);
    rows.sync("open_file", open_file_command);
    rows.sync("reveal_path", reveal_path_command);
    rows.sync("open_instance_dir", open_instance_dir_command);
    // Synchronous: instances and settings.
    rows.sync("get_instances", get_instances_command);
    rows.sync("get_instance", get_instance_command);
    rows.sync("update_instance", update_instance_command);
    rows.sync("delete_instance", delete_instance_command);
    rows.sync("set_active_instance", set_active_instance_command);
    rows.sync("import_instance_branding", import_instance_branding_command);
    rows.sync("get_settings", get_settings_command);
    rows.sync("save_settings", save_settings_command);
    rows.sync("default_settings", default_settings_command);
    rows.sync("default_download_dir", default_download_dir_command);
    rows.sync("read_log", read_log_command);
    rows.sync("tail_log", tail_log_command);
    // Synchronous: accounts and skins.
    rows.sync("get_accounts", get_accounts_command);
    // The three commands that change the store answer with the whole store after the change, in
    // the same form as get_accounts, so a caller can replace its copy without asking again.
    // account_status stands with the asynchronous rows because its handler returns a Deferred.
    rows.sync("select_account", select_account_command);
    rows.sync("remove_account", remove_account_command);
    // Takes a username, where select_account and remove_account take the id of an account.
    rows.sync("add_offline_account", add_offline_account_command);
    rows.sync("list_skins", list_skins_command);
    rows.sync("delete_skin", delete_skin_command);
    // Synchronous: java.
    rows.sync("delete_java_runtime", delete_java_runtime_command);
    // Synchronous: modpacks.
    rows.sync("install_modpack", install_modpack_command);
    // The rows of this group go in as synchronous, so none of them carries the cancellable mark.
    // Among the modpack commands only preflight_modpack has it.
    rows.sync("install_modpack_file", install_modpack_file_command);
    rows.sync("update_modpack", update_modpack_command);
    rows.sync("sync_modpack", sync_modpack_command);
    rows.sync("repair_modpack", repair_modpack_command);
    rows.sync("reinstall_modpack", reinstall_modpack_command);
    rows.sync("reinstall_loader", reinstall_loader_command);
    rows.sync("set_modpack_locked", set_modpack_locked_command);
    // Synchronous: content.
    rows.sync("set_content_enabled", set_content_enabled_command);
    rows.sync("remove_content", remove_content_command);
    // Synchronous: worlds and servers.
    rows.sync("world_icon", world_icon_command);
    rows.sync("delete_world", delete_world_command);
    rows.sync("set_datapack_enabled", set_datapack_enabled_command);
    rows.sync("remove_datapack", remove_datapack_command);
    rows.sync("save_servers", save_servers_command);
    rows.sync("toggle_star", toggle_star_command);
    rows.sync("list_screenshots", list_screenshots_command);
    rows.sync("delete_screenshot", delete_screenshot_command);
    // Synchronous: global files.
    rows.sync("global_files_config", global_files_config_command);
    rows.sync("global_files_symlink_support", global_files_symlink_support_command);
    rows.sync("global_files_tree", global_files_tree_command);
    rows.sync("open_global_files_folder", open_global_files_folder_command);
    rows.sync("reveal_global_files_config", reveal_global_files_config_command);
    rows.sync("open_windows_developer_settings", open_windows_developer_settings_command);
    // Synchronous: sharing.
    rows.sync("resolve_packwiz_share", resolve_packwiz_share_command);
    rows.sync("sync_from_shared", sync_from_shared_command);
    // Synchronous: schematics.
    rows.sync("open_schematic_folder", open_schematic_folder_command);
    // An ordinary synchronous row, apart from the inline cancel_op. The schematic rows marked
    // cancellable are further down, in the asynchronous group.
    rows.sync("cancel_schematic_operation", cancel_schematic_operation_command);
    // Asynchronous: launcher.
    rows.async("uninstall_game", uninstall_game_command);
    rows.async("set_integration", set_integration_command);
    rows.async("check_for_update", check_for_update_command);
    rows.async("release_changelog", release_changelog_command);
    rows.async("install_update", install_update_command);
    rows.async("screenshot_thumb", screenshot_thumb_command);
    // Only looks a copy up and answers null when there is none; cache_images is the command that
    // makes copies. A front end that wants a picture kept has to call cache_images first.
    rows.async("cached_image", cached_image_command);
    // Success here does not mean that every source now has a copy, since single failures are
    // dropped. cached_image tells for one source.
    rows.async("cache_images", cache_images_command);
    // Answers a number, as cache_size does. Both work on the data folder as it was when the
    // request came in, because their handlers copy its path before the work is deferred.
    rows.async("clear_cache", clear_cache_command);
    rows.async("cache_size", cache_size_command);
    rows.async("upload_log", upload_log_command);
    rows.async("get_news", get_news_command);
    rows.async("get_playercount", get_playercount_command);
    // Asynchronous: instances and settings.
    rows.async("create_custom_instance", create_custom_instance_command);
    // Asynchronous: accounts and skins.
    rows.async("account_status", account_status_command);
    rows.async("skin_profile", skin_profile_command);
    rows.async("set_cape", set_cape_command);
    rows.async("export_skin", export_skin_command);
    rows.async("duplicate_skin", duplicate_skin_command);
    rows.async("create_preset", create_preset_command);
    rows.async("update_preset", update_preset_command);
    rows.async("apply_saved_skin", apply_saved_skin_command);
    rows.async("seed_current_skin", seed_current_skin_command);
    // Asynchronous: java and versions.
    rows.async("java_info", java_info_command);
    rows.async("download_java", download_java_command);
    rows.async("list_java_runtimes", list_java_runtimes_command);
    rows.async("loader_versions", loader_versions_command);
    rows.async("minecraft_versions", minecraft_versions_command);
    rows.async("supported_loaders", supported_loaders_command);
    // Asynchronous: modpacks.
    rows.async("search_modpacks", search_modpacks_command);
    rows.async("modpack_filter_options", modpack_filter_options_command);
    rows.async("modpack_versions", modpack_versions_command);
    rows.async("modpack_status", modpack_status_command);
    // A cancellable row is an asynchronous row with one more flag set in the table entry, not a
    // kind of its own. Code that sorts rows by CommandKind sees it among the asynchronous ones.
    rows.cancellable("preflight_modpack", preflight_modpack_command);
    // Plain asynchronous, unlike preflight_modpack: the two names are close, but only the other
    // row carries the flag.
    rows.async("preflight_modpack_file", preflight_modpack_file_command);
    rows.async("validate_manual_mod", validate_manual_mod_command);
    rows.async("scan_manual_mods", scan_manual_mods_command);
    rows.async("write_temp_pack", write_temp_pack_command);
    rows.async("detect_pack_file", detect_pack_file_command);
    rows.async("extract_packwiz_pack", extract_packwiz_pack_command);
    rows.async("create_packwiz_instance", create_packwiz_instance_command);
    rows.async("inspect_packwiz", inspect_packwiz_command);
    rows.async("inspect_packwiz_flavors", inspect_packwiz_flavors_command);
    rows.async("set_packwiz_flavors", set_packwiz_flavors_command);
    rows.async("switch_packwiz_branch", switch_packwiz_branch_command);
    rows.async("list_packwiz_branches", list_packwiz_branches_command);
    rows.async("scan_importable", scan_importable_command);
    rows.async("import_external", import_external_command);
    // Asynchronous: content.
    rows.async("list_mods", list_mods_command);
    rows.async("mod_info", mod_info_command);
    rows.async("search_content", search_content_command);
    rows.async("content_filter_options", content_filter_options_command);
    rows.async("content_detail", content_detail_command);
    rows.async("content_versions", content_versions_command);
    rows.async("content_changelog", content_changelog_command);
    // This row and the next are the cancellable ones among the content commands; the two update
    // rows after them are not marked.
    rows.cancellable("install_content", install_content_command);
    rows.cancellable("install_content_version", install_content_version_command);
    rows.async("update_all_content", update_all_content_command);
    rows.async("update_selected_content", update_selected_content_command);
    // Asynchronous: worlds and servers.
    rows.async("list_worlds", list_worlds_command);
    rows.async("backup_world", backup_world_command);
    rows.async("list_world_backups", list_world_backups_command);
    rows.async("export_world", export_world_command);
    rows.async("list_datapacks", list_datapacks_command);
    // Installing a datapack is asynchronous and cancellable, while enabling and removing one are
    // synchronous rows above. The three therefore sit in different groups although they deal with
    // the same thing.
    rows.cancellable("install_datapack", install_datapack_command);
    rows.async("list_servers", list_servers_command);
    rows.async("server_icon", server_icon_command);
    rows.async("ping_server", ping_server_command);
    // Asynchronous: global files.
    rows.async("sync_global_files", sync_global_files_command);
    rows.async("set_instance_global_files", set_instance_global_files_command);
    rows.async("save_global_files_profile", save_global_files_profile_command);
    rows.async("delete_global_files_profile", delete_global_files_profile_command);
    // Asynchronous: export.
    rows.async("export_modpack", export_modpack_command);
    rows.async("export_modpack_selected", export_modpack_selected_command);
    rows.async("export_tree", export_tree_command);
    rows.async("list_export_configs", list_export_configs_command);
    rows.async("save_export_config", save_export_config_command);
    rows.async("delete_export_config", delete_export_config_command);
    rows.async("run_export_config", run_export_config_command);
    rows.async("unsup_public_key", unsup_public_key_command);
    rows.async("regenerate_unsup_key", regenerate_unsup_key_command);
    // Asynchronous: sharing.
    rows.async("forge_connect", forge_connect_command);
    rows.async("forge_disconnect", forge_disconnect_command);
    rows.async("forge_remembered", forge_remembered_command);
    rows.async("forge_token_present", forge_token_present_command);
    rows.async("share_params", share_params_command);
    rows.async("set_share_params", set_share_params_command);
    rows.async("share_repo_info", share_repo_info_command);
    rows.async("share_diff", share_diff_command);
    rows.async("share_pending_changes", share_pending_changes_command);
    // The only sharing command with the cancellable mark.
    rows.cancellable("publish_pack", publish_pack_command);
    rows.async("relink_share", relink_share_command);
    rows.async("share_link", share_link_command);
    rows.async("write_share_file", write_share_file_command);
    rows.async("disconnect_share", disconnect_share_command);
    rows.async("write_export_file", write_export_file_command);
    // Asynchronous: schematics.
    rows.async("list_schematics", list_schematics_command);
    // Of the schematic commands, import, convert and download are cancellable. The rows between
    // and after them are plain asynchronous, so a new row here needs the choice made for it alone
    // and not copied from its neighbour.
    rows.cancellable("import_schematic", import_schematic_command);
    rows.async("remove_schematic", remove_schematic_command);
    rows.cancellable("convert_schematic", convert_schematic_command);
    rows.cancellable("download_schematic", download_schematic_command);
    rows.async("scan_schematic_downloads", scan_schematic_downloads_command);
    rows.async("schematics_home", schematics_home_command);
    rows.async("schematics_search", schematics_search_command);
    rows.async("schematics_filters", schematics_filters_command);
    rows.async("schematics_status", schematics_status_command);
    rows.async("schematic_stats", schematic_stats_command);
    rows.async("schematic_detail", schematic_detail_command);
}

}  // namespace app
