// The shipped table against the lists of commands by kind: no name missing, none extra, none
// of the wrong kind.
#include "app/commands/command_table.hpp"

#include <gtest/gtest.h>

#include <set>

namespace app {
namespace {

// The three sets are written by hand and not derived from the table, so adding, renaming or moving
// a command fails the test until its set is changed as well.
const std::set<std::string> kInline = {"stop",
                                       "cancel_op",
                                       "get_running",
                                       "launch",
                                       "start_microsoft_login",
                                       "featured_packs",
                                       "clear_ms_login_cookies"};

// Holds the commands whose handler gives its answer directly. list_skins and delete_skin are here
// because skins.hpp wraps them in SyncCommand.
const std::set<std::string> kSynchronous = {
    "update_block_reason",
    "build_features",
    "restart_app",
    "cli_ready",
    "cli_status",
    "install_cli",
    "uninstall_cli",
    "set_menu_commands",
    "open_dir",
    "open_file",
    "reveal_path",
    "open_instance_dir",
    // instances and settings (create_custom_instance waits on the network: asynchronous)
    "get_instances",
    "get_instance",
    "update_instance",
    "delete_instance",
    "set_active_instance",
    "import_instance_branding",
    "get_settings",
    "save_settings",
    "default_settings",
    "default_download_dir",
    "read_log",
    "tail_log",
    "get_accounts",
    "select_account",
    "remove_account",
    "add_offline_account",
    "list_skins",
    "delete_skin",
    "delete_java_runtime",
    "install_modpack",
    "install_modpack_file",
    "update_modpack",
    "sync_modpack",
    "repair_modpack",
    "reinstall_modpack",
    "reinstall_loader",
    "set_modpack_locked",
    "set_content_enabled",
    "remove_content",
    "world_icon",
    "delete_world",
    "set_datapack_enabled",
    "remove_datapack",
    "save_servers",
    "toggle_star",
    "list_screenshots",
    "delete_screenshot",
    "global_files_config",
    "global_files_symlink_support",
    "global_files_tree",
    "open_global_files_folder",
    "reveal_global_files_config",
    "open_windows_developer_settings",
    "resolve_packwiz_share",
    "sync_from_shared",
    "open_schematic_folder",
    "cancel_schematic_operation",
};

// Holds the commands whose handler gives back work to be run later. create_preset, update_preset,
// duplicate_skin and export_skin are here because their handlers return a Deferred and are wrapped
// in AsyncCommand.
const std::set<std::string> kAsynchronous = {
    "uninstall_game",
    "set_integration",
    "check_for_update",
    "release_changelog",
    "install_update",
    "screenshot_thumb",
    "cached_image",
    "cache_images",
    "clear_cache",
    "cache_size",
    "upload_log",
    "get_news",
    "get_playercount",
    "create_custom_instance",
    "account_status",
    "skin_profile",
    "set_cape",
    "export_skin",
    "duplicate_skin",
    "create_preset",
    "update_preset",
    "apply_saved_skin",
    "seed_current_skin",
    "java_info",
    "download_java",
    "list_java_runtimes",
    "loader_versions",
    "minecraft_versions",
    "supported_loaders",
    "search_modpacks",
    "modpack_filter_options",
    "modpack_versions",
    "modpack_status",
    "preflight_modpack",
    "preflight_modpack_file",
    "validate_manual_mod",
    "scan_manual_mods",
    "write_temp_pack",
    "detect_pack_file",
    "extract_packwiz_pack",
    "create_packwiz_instance",
    "inspect_packwiz",
    "inspect_packwiz_flavors",
    "set_packwiz_flavors",
    "switch_packwiz_branch",
    "list_packwiz_branches",
    "scan_importable",
    "import_external",
    "list_mods",
    "mod_info",
    "search_content",
    "content_filter_options",
    "content_detail",
    "content_versions",
    "content_changelog",
    "install_content",
    "install_content_version",
    "update_all_content",
    "update_selected_content",
    "list_worlds",
    "backup_world",
    "list_world_backups",
    "export_world",
    "list_datapacks",
    "install_datapack",
    "list_servers",
    "server_icon",
    "ping_server",
    "sync_global_files",
    "set_instance_global_files",
    "save_global_files_profile",
    "delete_global_files_profile",
    "export_modpack",
    "export_modpack_selected",
    "export_tree",
    "list_export_configs",
    "save_export_config",
    "delete_export_config",
    "run_export_config",
    "unsup_public_key",
    "regenerate_unsup_key",
    "forge_connect",
    "forge_disconnect",
    "forge_remembered",
    "forge_token_present",
    "share_params",
    "set_share_params",
    "share_repo_info",
    "share_diff",
    "share_pending_changes",
    "publish_pack",
    "relink_share",
    "share_link",
    "write_share_file",
    "disconnect_share",
    "write_export_file",
    "list_schematics",
    "import_schematic",
    "remove_schematic",
    "convert_schematic",
    "download_schematic",
    "scan_schematic_downloads",
    "schematics_home",
    "schematics_search",
    "schematics_filters",
    "schematics_status",
    "schematic_stats",
    "schematic_detail",
};

// Sorts the shipped table by kind and compares each group with its set. A command under the wrong
// kind fails twice: it is extra in one group and missing from the other.
TEST(CommandTable, HoldsExactlyTheNamesWithTheirKinds) {
    // A set silently drops a name that is written twice in its initialiser. The counts bring such
    // a slip to light, and they must be raised or lowered together with the lists.
    EXPECT_EQ(kInline.size(), 7u);
    EXPECT_EQ(kSynchronous.size(), 59u);
    EXPECT_EQ(kAsynchronous.size(), 108u);
    std::set<std::string> inline_names, sync_names, async_names;
    CommandTable table = shipped_command_table();
    for (const auto& c : table) {
        // Picks the group by reference, so the insert below changes the group itself and not a
        // copy. Whatever is neither Inline nor Synchronous lands in async_names.
        auto& into = c.kind == CommandKind::Inline        ? inline_names
                     : c.kind == CommandKind::Synchronous ? sync_names
                                                          : async_names;
        // insert() reports false when the group already has the name, which the comparisons of the
        // sets below could not show. A name repeated under another kind passes here, but makes
        // that other group differ from its set.
        EXPECT_TRUE(into.insert(c.name).second) << "twice: " << c.name;
        // The bounds are the shortest and the longest name in the lists: "stop" has 4 characters
        // and "open_windows_developer_settings" has 31. A longer or shorter new name needs them
        // adjusted.
        EXPECT_GE(c.name.size(), 4u);
        EXPECT_LE(c.name.size(), 31u);
    }
    // The sum of the three lists, 7 + 59 + 108. It counts table rows, so a repeated row shows here
    // even though the groups hold its name once.
    EXPECT_EQ(table.size(), 174u);
    // Sets compare by content in sorted order, so the order of the rows in the table is free.
    EXPECT_EQ(inline_names, kInline);
    EXPECT_EQ(sync_names, kSynchronous);
    EXPECT_EQ(async_names, kAsynchronous);
}

// Checks that each inline row has its `sync` handler set. Being in the table doesn't by itself
// mean that a command can do its work: restart_app is listed as synchronous, yet the dispatcher's
// test expects it to answer that it is not available in this build.
TEST(CommandTable, InlineCommandsAllHaveHandlers) {
    for (const auto& c : shipped_command_table()) {
        if (c.kind == CommandKind::Inline) {
            EXPECT_TRUE(c.sync) << c.name;
        }
    }
}

}  // namespace
}  // namespace app
