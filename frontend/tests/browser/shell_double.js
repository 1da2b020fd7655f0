// Stands in for the desktop shell inside a plain browser: defines the script message handler
// before the bundle loads and answers from a table, as the shell would, through the page's
// reply entry point. `?scenario=failing-load` makes one start-up load fail.
(() => {
  const scenario = new URLSearchParams(location.search).get("scenario") ?? "normal";
  const requests = [];
  window.__shellRequests = requests;

  const answers = {
    get_instances: () => [
      { id: "own", name: "Own", featured: false, icon: "builtin:cog" },
      { id: "featured-pack", name: "Featured", featured: true },
    ],
    get_settings: () => ({ theme: "vizad-dark", show_featured: true, selected_instance: "own", last_version: "0.9.2" }),
    get_accounts: () => {
      if (scenario === "failing-load") throw "accounts.json: permission denied (os error 13)";
      return { accounts: [{ id: "acc", username: "Steve", kind: "offline" }], selected: "acc" };
    },
    get_running: () => [],
    "plugin:app|version": () => "0.9.2",
    featured_packs: () => [],
    modpack_status: () => ({ installed_version: "1.0.0" }),
    schematics_status: () => ({ enabled: false }),
  };

  window.webkit = {
    messageHandlers: {
      vexora: {
        postMessage(message) {
          // The real handler receives a copy, never the page's own object.
          const request = JSON.parse(JSON.stringify(message));
          requests.push(request);
          setTimeout(() => {
            const answer = answers[request.cmd];
            try {
              if (!answer) throw `command ${request.cmd} is not available`;
              window.__vexora_reply(request.id, true, answer(request.args) ?? null);
            } catch (failure) {
              window.__vexora_reply(request.id, false, String(failure));
            }
          }, 0);
        },
      },
    },
  };
})();
