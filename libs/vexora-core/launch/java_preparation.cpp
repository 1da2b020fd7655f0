/*
 * Decides whether the launcher is to choose Java and, if so, gets a runtime ready before the game
 * is installed. The caller asks wants_prepared_java first and calls prepare_launch_java only on
 * true; that one looks up the major version through two JSON fetches, reports it, then installs
 * the runtime. Failures along the way become empty optionals rather than errors, so the caller
 * must test its stop token itself to tell a cancelled download from a failed one.
 */
#include "vexora-core/launch/java_preparation.hpp"

#include <fmt/format.h>

#include <chrono>
#include <limits>

#include "java/required_major.hpp"
#include "java/temurin.hpp"
#include "json/value.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

// Short because the launch waits for the lookup, which takes no stop token and has a fallback in
// any case.
constexpr auto kMetadataTimeLimit = std::chrono::seconds(8);

// A failed request, a status outside 200 to 299 and a body that does not parse all look the same
// to the caller: none.
std::optional<json::Value> fetch_json(const platform::HttpClient& client, const std::string& url) {
    auto response = client.send({"GET", url, {}, {}});
    if (!response || response->status < 200 || response->status > 299) return std::nullopt;
    auto value = json::parse_value(response->body);
    if (!value) return std::nullopt;
    return std::move(*value);
}

}  // namespace

bool wants_prepared_java(const Instance& instance, const LauncherSettings& settings) {
    // A blank path or policy counts as not set. With the instance policy " " and the settings at
    // "auto" the answer is true; "Auto" gives false, since the comparison is exact.
    if (instance.java_path && !is_blank(*instance.java_path)) return false;
    const std::string& policy = instance.java_policy && !is_blank(*instance.java_policy)
                                    ? *instance.java_policy
                                    : settings.java_policy;
    return policy == "auto";
}

std::optional<std::uint32_t> metadata_java_major(const platform::Endpoints& endpoints,
                                                 std::string_view game_version) {
    platform::HttpClient client({"VexoraLauncher", {}, kMetadataTimeLimit, {}});
    auto manifest = fetch_json(client, endpoints.mojang_meta + "/mc/game/version_manifest_v2.json");
    if (!manifest) return std::nullopt;
    const json::Value* versions = manifest->find("versions");
    if (versions == nullptr || versions->kind() != json::Value::Kind::Array) return std::nullopt;
    // Points into `manifest`, which therefore has to stay alive until the second fetch has used
    // the address.
    const json::Value* url = nullptr;
    for (const json::Value& entry : versions->items()) {
        const json::Value* id = entry.find("id");
        if (id != nullptr && id->kind() == json::Value::Kind::String &&
            id->as_string() == game_version) {
            url = entry.find("url");
            break;
        }
    }
    if (url == nullptr || url->kind() != json::Value::Kind::String) return std::nullopt;
    auto version = fetch_json(client, url->as_string());
    if (!version) return std::nullopt;
    const json::Value* java = version->find("javaVersion");
    const json::Value* major = java != nullptr ? java->find("majorVersion") : nullptr;
    // The range is tested before the cast, which would otherwise wrap: 4294967313 would turn into
    // 17. Negative, fractional or text values are not of the Unsigned kind and give none.
    if (major == nullptr || major->kind() != json::Value::Kind::Unsigned ||
        major->as_unsigned() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(major->as_unsigned());
}

std::optional<std::filesystem::path> prepare_launch_java(
    const LaunchContext& context, const platform::Endpoints& endpoints,
    const runtime::StopToken& stop, const runtime::ProgressSink<InstanceProgress>& progress) {
    const std::string& version = context.instance.minecraft_version;
    std::uint32_t major =
        metadata_java_major(endpoints, version).value_or(java::required_java_major(version));
    if (progress)
        progress({context.instance.id, ProgressStage::PreparingJvm,
                  fmt::format("Preparing Java {}", major), 0, 0});
    auto runtime = java::install_temurin_runtime(jvm_dir(context.data_dir), major,
                                                 java::temurin_source(endpoints), stop);
    // The install error is dropped here; the launch then goes on with the installer's own Java
    // policy.
    if (!runtime) return std::nullopt;
    return std::move(*runtime);
}

}  // namespace vexora
