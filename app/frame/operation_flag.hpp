#pragma once
// A cancellable operation's own flag among the cancel flags of AppState: registered when made
// (replacing any flag under its key, which `cancel_op` then no longer reaches), and removed
// once, when the work ends however it ends, or when the work is dropped without running. A
// later operation under the same key keeps its own flag.

#include <memory>
#include <string>
#include <utility>

#include "app/frame/app_state.hpp"

namespace app {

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
    bool is_set() const { return flag_.stop_requested(); }
    // What the work looks at between its steps.
    runtime::StopToken token() const { return flag_.get_token(); }
    void release() {
        if (flags_) remove_cancel_flag(*flags_, key_, flag_);
        flags_.reset();
    }

    // Runs `work(stop_token)` and removes the flag when it returns or throws.
    template <class Work>
    auto run(Work&& work) {
        struct ReleaseAtEnd {
            OperationFlag& flag;
            ~ReleaseAtEnd() { flag.release(); }
        } release_at_end{*this};
        return std::forward<Work>(work)(token());
    }

private:
    std::shared_ptr<CancelFlags> flags_;
    std::string key_;
    CancelFlag flag_;
};

}  // namespace app
