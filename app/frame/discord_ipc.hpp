#pragma once
// A minimal client of the Discord desktop client's local IPC socket: framed JSON over a Unix
// socket. Every blocking step has a 2-second time-out so a stalled Discord never holds up a
// launch or a settings save.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/local_socket.hpp"

namespace app {

class PresenceClient {
public:
    // Tries discord-ipc-0..9 in $XDG_RUNTIME_DIR, $TMPDIR, then /tmp, and completes the handshake
    // on the first that answers; nullptr when none does.
    static std::unique_ptr<PresenceClient> connect(std::string_view app_id);

    PresenceClient(const PresenceClient&) = delete;
    PresenceClient& operator=(const PresenceClient&) = delete;
    ~PresenceClient();

    // SET_ACTIVITY with the launcher's pid: `activity_json` (a JSON object) or, when absent, the
    // request that clears it. Waits for Discord's reply; false on any failure.
    bool set_activity(const std::optional<std::string>& activity_json);

private:
    explicit PresenceClient(platform::LocalSocket socket) : socket_(std::move(socket)) {}
    platform::LocalSocket socket_;
};

}  // namespace app
