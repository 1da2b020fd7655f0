// The window's own title bar (the window has no system frame): a drag region with the brand word
// and, inside the shell, the window buttons.
import { Copy, Minus, Square, X } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../api";
import { useT } from "../i18n";
import "./title_bar.css";

const ignore = () => undefined;

/** macOS draws its own window buttons. */
function onMac(): boolean {
  return typeof navigator !== "undefined" && /mac/i.test(navigator.userAgent);
}

export function TitleBar() {
  const showControls = api.isDesktopShell() && !onMac();
  return (
    // The shell moves the window on a press in this region (and maximises on a double press).
    <header className="title-bar" data-vexora-drag-region="">
      <span className="title-bar-brand font-mc">VEXORA</span>
      {showControls && <WindowControls />}
    </header>
  );
}

function WindowControls() {
  const t = useT();
  const [maximized, setMaximized] = useState(false);

  // The middle button follows the window, however it was maximised: asked at mount and after
  // every resize (the page fills the window, so its own resize event is the window's).
  useEffect(() => {
    let gone = false;
    const ask = () => {
      api
        .isMaximized()
        .then((answer) => {
          if (!gone) setMaximized(answer === true);
        })
        .catch(ignore);
    };
    // The window manager may report the new state a little after the new size: ask again
    // once the resizing has settled.
    let settle: ReturnType<typeof setTimeout> | undefined;
    const onResize = () => {
      ask();
      clearTimeout(settle);
      settle = setTimeout(ask, 200);
    };
    ask();
    window.addEventListener("resize", onResize);
    return () => {
      gone = true;
      clearTimeout(settle);
      window.removeEventListener("resize", onResize);
    };
  }, []);

  const sizeLabel = maximized ? t("titleBar.restore") : t("titleBar.maximize");
  return (
    <div className="window-controls">
      <button
        type="button"
        className="window-button"
        title={t("titleBar.minimize")}
        aria-label={t("titleBar.minimize")}
        onClick={() => void api.minimize().catch(ignore)}
      >
        <Minus size={15} aria-hidden="true" />
      </button>
      <button
        type="button"
        className="window-button"
        title={sizeLabel}
        aria-label={sizeLabel}
        onClick={() => void api.toggleMaximize().catch(ignore)}
      >
        {maximized ? (
          <Copy size={12} className="window-restore-icon" aria-hidden="true" />
        ) : (
          <Square size={12} aria-hidden="true" />
        )}
      </button>
      <button
        type="button"
        className="window-button window-close"
        title={t("common.close")}
        aria-label={t("common.close")}
        onClick={() => void api.close().catch(ignore)}
      >
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
