// Loaded after the shell double and before the bundle in WebKit, where no driver event tells of
// the page's errors: records them in `window.__pageProblems` as the Chromium harness words them,
// records the engine's own wraps of the focus (`window.__engineWraps`, below), and records
// each `<html lang>` the page shows (`window.__langSeen`; that of the first frame
// showing the page's content in `window.__firstFrameLang`). `?hold=cmd,…` holds those commands'
// answers from the first call.
(() => {
  const problems = [];
  window.__pageProblems = problems;
  addEventListener("error", (event) => problems.push(`page error: ${event.message}`));
  addEventListener("unhandledrejection", (event) => problems.push(`page error: ${event.reason?.message ?? event.reason}`));
  // Chromium reports a refused load as a console error; WebKit as this event.
  document.addEventListener("securitypolicyviolation", (event) => problems.push(`console: refused ${event.blockedURI} (${event.violatedDirective})`));
  const consoleError = console.error.bind(console);
  console.error = (...parts) => {
    problems.push(`console: ${parts.map(String).join(" ")}`);
    consoleError(...parts);
  };

  // Tab presses whose move the engine made past the page's end, round to its other end: in the
  // window the engine gives the focus to the window there instead (a stop that shows nothing),
  // so the page itself must wrap at a layer's ends. A press that WebKitGTK names "Unidentified"
  // (Shift+Tab) is still code "Tab".
  const wraps = [];
  window.__engineWraps = wraps;
  const describe = (element) => element.outerHTML.slice(0, 100);
  addEventListener(
    "keydown",
    (event) => {
      if (event.code !== "Tab" && event.key !== "Tab") return;
      const from = document.activeElement;
      setTimeout(() => {
        const to = document.activeElement;
        if (event.defaultPrevented || !from || !to || from === to || from === document.body) return;
        const forwards = (from.compareDocumentPosition(to) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
        if (forwards === event.shiftKey) wraps.push(`${event.shiftKey ? "Shift+Tab" : "Tab"} from ${describe(from)} to ${describe(to)}`);
      }, 0);
    },
    true,
  );

  const html = document.documentElement;
  const seen = [html.lang];
  window.__langSeen = seen;
  new MutationObserver(() => {
    if (seen[seen.length - 1] !== html.lang) seen.push(html.lang);
  }).observe(html, { attributes: true, attributeFilter: ["lang"] });
  // The language of the first frame that shows the page's own content: read in the frame's
  // callback, after React's layout effects and before the paint.
  const content = new MutationObserver(() => {
    if (!document.getElementById("root")?.firstChild) return;
    content.disconnect();
    requestAnimationFrame(() => {
      window.__firstFrameLang = html.lang;
    });
  });
  content.observe(document, { childList: true, subtree: true });

  for (const cmd of (new URLSearchParams(location.search).get("hold") ?? "").split(",").filter(Boolean)) window.__shell.hold(cmd);
})();
