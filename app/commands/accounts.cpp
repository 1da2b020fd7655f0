#include "app/commands/accounts.hpp"

#include <thread>

#include "json/writer.hpp"

namespace app {

CommandResult start_microsoft_login_command(const Args&, Services& services) {
    EventSink* events = &services.events;
    std::thread([events, token = services.workers.token()] {
        std::string payload;
        json::Writer w(payload, json::Layout::Compact);
        w.begin_object();
        w.key("phase");
        w.string("error");
        w.key("message");
        w.string(vexora::CoreError::auth("signing in with Microsoft is not built yet").message());
        w.end_object();
        (void)events->emit("auth://microsoft", std::move(payload));
    }).detach();
    return ok_null();
}

CommandResult clear_ms_login_cookies_command(const Args&, Services&) { return ok_null(); }

}  // namespace app
