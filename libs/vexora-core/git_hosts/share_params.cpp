#include "vexora-core/git_hosts/share_params.hpp"

#include <utility>

#include "json/codec.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

// The file's reading form: "params" read in place, every other key held until the object has
// closed and then read as the export configuration, so that a kept key's fault is reported at
// the end of the object.
struct SharedConfigForm {
    SharePackParams params;
    ExportConfig config;
};

}  // namespace
}  // namespace vexora

template <>
struct json::Record<vexora::SharedConfigForm> {
    using T = vexora::SharedConfigForm;
    static constexpr std::string_view name = "SharedConfigFile";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{field("params", &T::params)};
    static constexpr auto flatten = &T::config;
};

namespace vexora {

std::string serialize_SharedConfigFile(const SharedConfigFile& file) {
    std::string out;
    out.reserve(128);
    json::Writer w(out, json::Layout::Pretty);
    w.begin_object();
    json::write_record_fields(w, file.config);
    serialize_SharePackParams_field(w, "params", file.params);
    w.end_object();
    return out;
}

std::expected<SharedConfigFile, std::string> deserialize_SharedConfigFile(std::string_view text) {
    auto read = json::read_text<SharedConfigForm>(text);
    if (!read) {
        // Only the message and its place: this file's messages carry no path prefix.
        json::JsonReadError error = std::move(read.error());
        error.path.clear();
        return std::unexpected(error.to_string());
    }
    return SharedConfigFile{std::move(read->config), std::move(read->params)};
}

CoreResult<SharePackParams> instance_share_params(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id) {
    auto instance = load_instance(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    if (!instance->share) return SharePackParams{};
    return instance->share->params;
}

CoreResult<void> set_instance_share_params(const std::filesystem::path& data_dir,
                                           std::string_view instance_id,
                                           const SharePackParams& params) {
    // An unshared instance is not written at all; the change itself runs under the store's lock
    // on a fresh load, so a share record stored in between is kept whole but for its params.
    auto instance = load_instance(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    if (!instance->share) return {};
    auto changed = modify_instance(data_dir, instance_id, [&](Instance& record) {
        if (record.share) record.share->params = params;
    });
    if (!changed) return std::unexpected(changed.error());
    return {};
}

}  // namespace vexora
