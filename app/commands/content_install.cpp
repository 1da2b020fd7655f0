#include "vexora-core/content/content_install.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/commands/content.hpp"
#include "packwiz/records/platform_records.hpp"

namespace app {

namespace {

// The operation's own cancel flag, removed once when the work ends however it ends, or when
// the work is dropped without running. A later install under the same key keeps its flag.
class OperationFlag {
public:
    OperationFlag(std::shared_ptr<CancelFlags> flags, std::string key)
        : flags_(std::move(flags)),
          key_(std::move(key)),
          flag_(register_cancel_flag(*flags_, key_)) {}
    OperationFlag(const OperationFlag&) = delete;
    OperationFlag& operator=(const OperationFlag&) = delete;
    ~OperationFlag() { release(); }

    const std::string& key() const { return key_; }
    bool is_set() const { return flag_->load(); }
    void release() {
        if (flags_) remove_cancel_flag(*flags_, key_, flag_);
        flags_.reset();
    }

private:
    std::shared_ptr<CancelFlags> flags_;
    std::string key_;
    CancelFlag flag_;
};

template <class Request, class Work>
BlockingWork install_work(Services& services, std::string key, Request request, Work work) {
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags, std::move(key));
    return [core = services.state.core, events = &services.events, flag,
            request = std::move(request), work]() -> CommandResult {
        struct ReleaseAtEnd {
            OperationFlag& flag;
            ~ReleaseAtEnd() { flag.release(); }
        } release_at_end{*flag};
        return answer(work(
            core, request, [flag] { return flag->is_set(); },
            [events](const vexora::ContentProgress& progress) {
                (void)events->emit("content://progress",
                                   json::to_text(progress, json::Layout::Compact));
            }));
    };
}

}  // namespace

std::expected<BlockingWork, std::string> install_content_command(const Args& args,
                                                                 Services& services) {
    auto read =
        args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                  key<std::string>("projectType"), key<std::string>("source"),
                  key<packwiz::SearchFilters>("filters"), optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project, type, source, filters, operation] = *read;
    std::string op_key = vexora::content_operation_key(operation, id, project);
    vexora::ContentInstall request{std::move(id),     std::move(project), std::move(type),
                                   std::move(source), std::move(filters), op_key};
    return install_work(services, std::move(op_key), std::move(request),
                        [](const auto&... a) { return vexora::install_content(a...); });
}

std::expected<BlockingWork, std::string> install_content_version_command(const Args& args,
                                                                         Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                          key<std::string>("versionId"), key<std::string>("projectType"),
                          key<std::string>("source"), key<packwiz::SearchFilters>("filters"),
                          optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project, version, type, source, filters, operation] = *read;
    std::string op_key = vexora::content_operation_key(operation, id, project);
    vexora::ContentVersionInstall request{{std::move(id), std::move(project), std::move(type),
                                           std::move(source), std::move(filters), op_key},
                                          std::move(version)};
    return install_work(services, std::move(op_key), std::move(request),
                        [](const auto&... a) { return vexora::install_content_version(a...); });
}

}  // namespace app
