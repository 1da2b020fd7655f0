// The view `screenshots`: the grid of one or all instances' screenshots and the viewer on one
// of them. Stars and deletions show at once; a failed one reloads the list. The grid draws only
// the rows in and near the view, as the instance library does.
import { Image as ImageIcon } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { openDir, openFile } from "../../api/app";
import { deleteScreenshot, toggleStar } from "../../api/worlds";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { ListGeometry } from "../instances/use_window_plan";
import { WindowedCards } from "../instances/windowed_cards";
import { ScreenshotTile } from "./screenshot_tile";
import { ScreenshotViewer } from "./screenshot_viewer";
import { shownScreenshots, steppedPosition, type ScreenshotEntry, type ScreenshotScope } from "./screenshot_rules";
import { ScreenshotsHeader } from "./screenshots_header";
import { useScreenshotList } from "./use_screenshot_list";
import "./screenshots.css";

export interface ScreenshotsScreenProps {
  /** The selected instance. */
  instanceId: string;
  embedded: boolean;
}

/** The grid's tracks and gap as its style sets them (by the window's width), and 16:9 tiles. */
function gridGeometry(list: HTMLElement, width: number): ListGeometry {
  const style = getComputedStyle(list);
  const columns = Math.max(1, style.gridTemplateColumns.split(" ").filter((track) => track !== "").length);
  const gap = parseFloat(style.rowGap) || 0;
  return { columns, gap, estimate: (((width - (columns - 1) * gap) / columns) * 9) / 16 };
}

export function ScreenshotsScreen({ instanceId, embedded }: ScreenshotsScreenProps) {
  const t = useT();
  const list = useScreenshotList();
  const [scope, setScope] = useState<ScreenshotScope>("this");
  const [starredOnly, setStarredOnly] = useState(false);
  const [viewing, setViewing] = useState<string | null>(null);

  const shown = useMemo(
    () => (list.entries === null ? [] : shownScreenshots(list.entries, { scope, starredOnly, instanceId })),
    [list.entries, scope, starredOnly, instanceId],
  );
  const keys = useMemo(() => shown.map((entry) => entry.path), [shown]);
  const position = viewing === null ? -1 : shown.findIndex((entry) => entry.path === viewing);

  // The viewer follows its entry: once the entry leaves the shown list, it is gone.
  useEffect(() => {
    if (viewing !== null && position < 0) setViewing(null);
  }, [viewing, position]);

  const { change, reload } = list;
  const star = useCallback(
    (entry: ScreenshotEntry) => {
      change((entries) => entries.map((other) => (other.path === entry.path ? { ...other, starred: !other.starred } : other)));
      toggleStar(entry.instance, "screenshots", entry.name).catch(() => reload());
    },
    [change, reload],
  );
  const remove = useCallback(
    (entry: ScreenshotEntry) => {
      change((entries) => entries.filter((other) => other.path !== entry.path));
      setViewing(null);
      deleteScreenshot(entry.instance, entry.name).then(
        () => toast(t("screenshots.deleted", { name: entry.name }), "info"),
        (failure) => {
          toast(failureText(failure), "error");
          reload();
        },
      );
    },
    [change, reload, t],
  );
  const open = useCallback((entry: ScreenshotEntry) => setViewing(entry.path), []);
  const openInApp = (entry: ScreenshotEntry) => {
    openFile(entry.path).catch(() => toast(t("screenshots.openFailed"), "error"));
  };
  const step = (by: number) => {
    if (position < 0) return;
    setViewing(shown[steppedPosition(position, by, shown.length)].path);
  };

  const loaded = list.entries !== null;
  return (
    <div className={embedded ? "shots-screen embedded" : "shots-screen"}>
      <ScreenshotsHeader
        embedded={embedded}
        count={loaded ? shown.length : null}
        loading={list.loading}
        scope={scope}
        starredOnly={starredOnly}
        onScope={setScope}
        onStarredOnly={setStarredOnly}
        onFolder={() => void openDir(instanceId, "screenshots").catch(() => undefined)}
        onRefresh={reload}
      />
      {loaded && shown.length === 0 ? (
        <div className="shots-empty text-muted">
          <ImageIcon size={36} aria-hidden="true" />
          <p>{t("screenshots.empty")}</p>
        </div>
      ) : (
        <WindowedCards
          className="shots-grid"
          layout="grid"
          keys={keys}
          geometry={gridGeometry}
          renderItem={(index) => <ScreenshotTile key={shown[index].path} entry={shown[index]} onOpen={open} onStar={star} onDelete={remove} />}
        />
      )}
      {position >= 0 && (
        <ScreenshotViewer
          entry={shown[position]}
          position={position}
          count={shown.length}
          onStep={step}
          onClose={() => setViewing(null)}
          onStar={star}
          onDelete={remove}
          onOpenFile={openInApp}
        />
      )}
    </div>
  );
}
