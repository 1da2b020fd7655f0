/*
 * Pairs each Java request with its handler through a command object whose kind follows the
 * handler's return type: `SyncCommand` for `Answer`, `AsyncCommand` for `Deferred` and
 * `StoppableCommand` for `DeferredStoppable`. Only the last kind hands its work a stop token, so
 * work that must be stoppable needs that type. Deletion and download have argument structs of
 * their own, described for JSON at the end.
 */
#pragma once
// The commands through which the front end sees and manages Java runtimes.

#include "app/frame/command.hpp"
#include "java/java_status.hpp"
#include "java/runtimes.hpp"

namespace app {

struct DeleteJavaRuntimeArgs {
    // Text as sent by the front end; the handler passes it on together with the managed runtimes'
    // folder.
    std::string path;
};

struct DownloadJavaArgs {
    // The major release alone, such as 17 or 21, not a full version string.
    std::uint32_t major;
};

Answer<void> delete_java_runtime_handler(const DeleteJavaRuntimeArgs& args, Services& services);
inline constexpr SyncCommand delete_java_runtime_command{delete_java_runtime_handler};
Deferred<std::vector<java::JavaRuntime>> list_java_runtimes_handler(const NoArgs& args,
                                                                    Services& services);
inline constexpr AsyncCommand list_java_runtimes_command{list_java_runtimes_handler};
// A quit stops the download at once.
DeferredStoppable<void> download_java_handler(const DownloadJavaArgs& args, Services& services);
inline constexpr StoppableCommand download_java_command{download_java_handler};
Deferred<java::JavaInfo> java_info_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand java_info_command{java_info_handler};

}  // namespace app

template <>
struct json::Record<app::DeleteJavaRuntimeArgs> {
    static constexpr auto fields = std::tuple{
        json::field("path", &app::DeleteJavaRuntimeArgs::path, json::Presence::Required)};
};

template <>
struct json::Record<app::DownloadJavaArgs> {
    static constexpr auto fields =
        std::tuple{json::field("major", &app::DownloadJavaArgs::major, json::Presence::Required)};
};
