#pragma once
// Pack files the user picked or dropped, packwiz instances made from a pack address, and the
// import of other launchers' instances.

#include "app/frame/command.hpp"
#include "vexora-core/import/importable.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/modpack/pack_detect.hpp"
#include "vexora-core/modpack/packwiz_instance.hpp"

namespace app {

struct WriteTempPackArgs {
    std::string filename;
    std::vector<std::uint8_t> bytes;
};

struct DetectPackFileArgs {
    std::string path;
};

struct ExtractPackwizPackArgs {
    std::string path;
};

struct CreatePackwizInstanceArgs {
    std::string name;
    std::string url;
    std::optional<std::vector<std::string>> optional;
    std::optional<bool> unsup;
    std::optional<std::vector<std::string>> flavors;
    std::optional<std::string> public_key;
    std::optional<vexora::PackInstallMeta> meta;
};

struct ImportExternalArgs {
    std::vector<std::string> keys;
};

Deferred<std::string> write_temp_pack_handler(const WriteTempPackArgs& args, Services& services);
inline constexpr AsyncCommand write_temp_pack_command{write_temp_pack_handler};
Deferred<vexora::DetectedPackFile> detect_pack_file_handler(const DetectPackFileArgs& args,
                                                            Services& services);
inline constexpr AsyncCommand detect_pack_file_command{detect_pack_file_handler};
Deferred<std::string> extract_packwiz_pack_handler(const ExtractPackwizPackArgs& args,
                                                   Services& services);
inline constexpr AsyncCommand extract_packwiz_pack_command{extract_packwiz_pack_handler};
Deferred<vexora::Instance> create_packwiz_instance_handler(const CreatePackwizInstanceArgs& args,
                                                           Services& services);
inline constexpr AsyncCommand create_packwiz_instance_command{create_packwiz_instance_handler};
Deferred<std::vector<vexora::ImportableInstance>> scan_importable_handler(const NoArgs& args,
                                                                          Services& services);
inline constexpr AsyncCommand scan_importable_command{scan_importable_handler};
Deferred<std::vector<vexora::Instance>> import_external_handler(const ImportExternalArgs& args,
                                                                Services& services);
inline constexpr AsyncCommand import_external_command{import_external_handler};

}  // namespace app

template <>
struct json::Record<app::WriteTempPackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("filename", &app::WriteTempPackArgs::filename, json::Presence::Required),
        json::field("bytes", &app::WriteTempPackArgs::bytes, json::Presence::Required)};
};

template <>
struct json::Record<app::DetectPackFileArgs> {
    static constexpr auto fields =
        std::tuple{json::field("path", &app::DetectPackFileArgs::path, json::Presence::Required)};
};

template <>
struct json::Record<app::ExtractPackwizPackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("path", &app::ExtractPackwizPackArgs::path, json::Presence::Required)};
};

template <>
struct json::Record<app::CreatePackwizInstanceArgs> {
    static constexpr auto fields = std::tuple{
        json::field("name", &app::CreatePackwizInstanceArgs::name, json::Presence::Required),
        json::field("url", &app::CreatePackwizInstanceArgs::url, json::Presence::Required),
        json::field("optional", &app::CreatePackwizInstanceArgs::optional,
                    json::Presence::Optional),
        json::field("unsup", &app::CreatePackwizInstanceArgs::unsup, json::Presence::Optional),
        json::field("flavors", &app::CreatePackwizInstanceArgs::flavors, json::Presence::Optional),
        json::field("publicKey", &app::CreatePackwizInstanceArgs::public_key,
                    json::Presence::Optional),
        json::field("meta", &app::CreatePackwizInstanceArgs::meta, json::Presence::Optional)};
};

template <>
struct json::Record<app::ImportExternalArgs> {
    static constexpr auto fields =
        std::tuple{json::field("keys", &app::ImportExternalArgs::keys, json::Presence::Required)};
};
