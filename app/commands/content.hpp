#pragma once
// The content commands of an instance: listing, switching and removal, installs, updates and
// browsing the platforms.

#include "app/frame/command.hpp"
#include "runtime/progress.hpp"
#include "vexora-core/content/content_install.hpp"

namespace app {

// An instance's content: its listing, and switching content off and on and removing it.
std::expected<BlockingWork, std::string> list_mods_command(const Args& args, Services& services);
CommandResult set_content_enabled_command(const Args& args, Services& services);
CommandResult remove_content_command(const Args& args, Services& services);

// Installing a content project or a chosen version into an instance, with progress events.
// Each ContentProgress as content://progress; a failed emit is dropped.
runtime::ProgressSink<vexora::ContentProgress> content_progress_events(EventSink& events);
std::expected<BlockingWork, std::string> install_content_command(const Args& args,
                                                                 Services& services);
std::expected<BlockingWork, std::string> install_content_version_command(const Args& args,
                                                                         Services& services);

// Updating the content the user installed.
std::expected<BlockingWork, std::string> update_all_content_command(const Args& args,
                                                                    Services& services);
std::expected<BlockingWork, std::string> update_selected_content_command(const Args& args,
                                                                         Services& services);

// Finding content on Modrinth and CurseForge: search, filter options, versions, project details,
// changelogs and what is known of an installed file.
std::expected<BlockingWork, std::string> search_content_command(const Args& args,
                                                                Services& services);
std::expected<BlockingWork, std::string> content_filter_options_command(const Args& args,
                                                                        Services& services);
std::expected<BlockingWork, std::string> content_versions_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> content_detail_command(const Args& args,
                                                                Services& services);
std::expected<BlockingWork, std::string> content_changelog_command(const Args& args,
                                                                   Services& services);
std::expected<BlockingWork, std::string> mod_info_command(const Args& args, Services& services);

}  // namespace app
