#pragma once
// The scripts the shell's services place into window `main`'s page before the page's own run:
// the opener (qualifying link clicks open with the system), the native dialogs (alert and
// confirm), and the title bar's drag region. They talk to the shell through the page channel,
// numbering their calls "shell:N" and receiving the answers through __vexora_shell_reply.

#include <string>

namespace app::shell {

// The attribute that marks the page's own title bar: pressing there moves the window, a double
// click toggles maximised. Controls inside it (buttons, links, fields) keep their clicks.
inline constexpr const char* kDragRegionAttribute = "data-vexora-drag-region";

// All the services' scripts in one, in the order the services are added.
std::string page_services_script();

}  // namespace app::shell
