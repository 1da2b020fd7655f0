#include "app/shell/page_scripts.hpp"

namespace app::shell {

namespace {

// Posting and answering for the scripts below; nothing of it is left on `window` but the
// receiver of answers.
constexpr const char* kCore = R"JS(
  const pending = new Map();
  let next = 1;
  const call = (cmd, args) => new Promise((resolve, reject) => {
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vexora;
    if (!handler) { reject("the desktop shell is not available"); return; }
    const id = "shell:" + next++;
    pending.set(id, { resolve, reject });
    handler.postMessage({ id, cmd, args });
  });
  Object.defineProperty(window, "__vexora_shell_reply", {
    value: (id, ok, value) => {
      const entry = pending.get(id);
      if (!entry) return;
      pending.delete(id);
      if (ok) entry.resolve(value); else entry.reject(value);
    },
  });
)JS";

// A primary click on a link that the page left alone, without Meta or Alt, to an outside
// address, meant for a new window (target _blank, or Ctrl or Shift held): the system opens it
// and the web view stays where it is.
constexpr const char* kOpener = R"JS(
  const outside = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const start = event.composedPath ? event.composedPath()[0] : event.target;
    const link = start instanceof Element ? start.closest("a[href]") : null;
    if (!link) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(link.href, document.baseURI); } catch { return; }
    if (!outside.includes(url.protocol)) return;
    event.preventDefault();
    call("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
)JS";

// alert shows a native message box; confirm a native confirmation box and answers a promise of
// the choice (false when no box could be shown).
constexpr const char* kDialogs = R"JS(
  const text = (message) => (message === undefined ? "" : String(message));
  window.alert = (message) => { call("plugin:dialog|message", { message: text(message) }).catch(() => {}); };
  window.confirm = (message) =>
    call("plugin:dialog|confirm", { message: text(message) }).then((choice) => choice === true, () => false);
)JS";

constexpr const char* kDragRegion = R"JS(
  const controls = "button, a, input, select, textarea, [contenteditable], [role=button]";
  document.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !(event.target instanceof Element)) return;
    const region = event.target.closest("[data-vexora-drag-region]");
    if (!region) return;
    const control = event.target.closest(controls);
    if (control && region.contains(control)) return;
    event.preventDefault();
    const command = event.detail === 2 ? "plugin:window|internal_toggle_maximize" : "plugin:window|start_dragging";
    call(command, {}).catch(() => {});
  });
)JS";

}  // namespace

std::string page_services_script() {
    std::string script = "(() => {\n  \"use strict\";";
    for (const char* part : {kCore, kOpener, kDialogs, kDragRegion}) script += part;
    script += "})();\n";
    return script;
}

}  // namespace app::shell
