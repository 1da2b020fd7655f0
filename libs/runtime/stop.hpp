#pragma once
// The one cancel signal of long work: whoever starts a job holds its source, the work gets the
// token and looks at it between steps. A default-constructed token never stops.

#include <stop_token>

namespace runtime {

using StopSource = std::stop_source;
using StopToken = std::stop_token;

// A stop of one's own that also follows a parent token: a layer that must end the work below it
// on its own failure, as well as when its caller stops, hands this token down.
class LinkedStop {
public:
    explicit LinkedStop(const StopToken& parent) : link_(parent, Forward{&source_}) {}
    LinkedStop(const LinkedStop&) = delete;
    LinkedStop& operator=(const LinkedStop&) = delete;

    StopToken token() const { return source_.get_token(); }
    void request_stop() { source_.request_stop(); }
    bool stop_requested() const { return source_.stop_requested(); }

private:
    struct Forward {
        StopSource* source;
        void operator()() const { source->request_stop(); }
    };
    StopSource source_;
    std::stop_callback<Forward> link_;
};

}  // namespace runtime
