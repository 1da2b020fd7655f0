// The game output of an instance: live while the game runs (read on from the last offset every
// 250 ms) or the last session's log; with search, level colours, copy, the logs folder and upload.
// Of a log too long for one read, only its end is held: the viewer says so (copy and upload take
// the same end) and opens the whole file with the system's program for it.
import { memo, useEffect, useId, useLayoutEffect, useMemo, useRef, useState } from "react";
import * as api from "../api";
import { FrameDialog } from "../components/frame_dialog";
import { useDelayedClose } from "../components/widgets";
import { useT } from "../i18n";
import { appendTail, emptyLog, maxLogLines, shownLines, type HeldLog, type LogLine } from "./log_lines";
import { LeftOutNote, LogViewerHead } from "./log_viewer_head";
import { useCopiedFlag } from "./use_copied_flag";
import "./log_viewer.css";

export interface LogViewerDialogProps {
  instanceId: string;
  live: boolean;
  /** When the instance's last run of this session started: its own output is shown, not an older log. */
  since?: number | null;
  uploading: boolean;
  onUpload: () => void;
  onClose: () => void;
}

export const livePollInterval = 250;
/** Closer to the end than this, the view follows new lines. */
const followDistance = 40;
/**
 * Lines are drawn in blocks of fixed id ranges: a poll redraws only the blocks whose lines
 * changed (the last one, and the first when old lines fall off), never the held rest.
 */
const blockSize = 200;

const ignore = () => undefined;

const LogRow = memo(function LogRow({ line }: { line: LogLine }) {
  // An empty line keeps its height.
  return <div className={`log-line log-${line.level}`}>{line.text === "" ? " " : line.text}</div>;
});

const LogBlock = memo(
  function LogBlock({ lines }: { lines: LogLine[] }) {
    // A block of its own lets the browser skip the layout and paint of the blocks out of view.
    return (
      <div className="log-block">
        {lines.map((line) => (
          <LogRow key={line.id} line={line} />
        ))}
      </div>
    );
  },
  (before, after) =>
    before.lines.length === after.lines.length && before.lines.every((line, index) => line === after.lines[index]),
);

function inBlocks(lines: readonly LogLine[]): { key: number; lines: LogLine[] }[] {
  const blocks: { key: number; lines: LogLine[] }[] = [];
  for (const line of lines) {
    const key = Math.floor(line.id / blockSize);
    const last = blocks[blocks.length - 1];
    if (last && last.key === key) last.lines.push(line);
    else blocks.push({ key, lines: [line] });
  }
  return blocks;
}

/** Reads the log from the start whenever the instance or `live` changes; polls while live. */
function useLogLines(instanceId: string, live: boolean, since: number | null): HeldLog {
  const [held, setHeld] = useState<HeldLog>(emptyLog);
  useEffect(() => {
    let current = emptyLog();
    let gone = false;
    let reading = false;
    setHeld(current);
    const read = async () => {
      // A read still under way holds the offset the next one needs.
      if (reading) return;
      reading = true;
      try {
        // Only the lines it keeps: the back end reads them from the end, whatever the log's size.
        const answer = await api.tailLog(instanceId, current.offset, since, maxLogLines);
        if (gone) return;
        current = appendTail(current, answer);
      } catch {
        if (gone) return;
        current = { ...current, loaded: true };
      } finally {
        reading = false;
      }
      setHeld(current);
    };
    void read();
    const timer = live ? setInterval(() => void read(), livePollInterval) : null;
    return () => {
      gone = true;
      if (timer !== null) clearInterval(timer);
    };
  }, [instanceId, live, since]);
  return held;
}

export function LogViewerDialog({ instanceId, live, since = null, uploading, onUpload, onClose }: LogViewerDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  // A live view follows the game's own log as it is written.
  const runStart = live ? null : since;
  const held = useLogLines(instanceId, live, runStart);
  const { leftOut } = held;
  const [search, setSearch] = useState("");
  const { copied, showCopied } = useCopiedFlag();
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);

  const query = search.trim().toLowerCase();
  const all = useMemo(() => shownLines(held), [held]);
  const lines = useMemo(
    () => (query === "" ? all : all.filter((line) => line.text.toLowerCase().includes(query))),
    [all, query],
  );
  const blocks = useMemo(() => inBlocks(lines), [lines]);

  useLayoutEffect(() => {
    const element = scroller.current;
    if (element && following.current && query === "") element.scrollTop = element.scrollHeight;
  }, [lines, query]);

  const onScroll = () => {
    const element = scroller.current;
    if (element) following.current = element.scrollHeight - element.scrollTop - element.clientHeight < followDistance;
  };

  const copy = async () => {
    const shown = lines.map((line) => line.text).join("\n");
    let text: string;
    try {
      const whole = await api.readLog(instanceId, runStart);
      text = typeof whole === "string" ? whole : shown;
    } catch {
      text = shown;
    }
    await api.copyText(text);
    showCopied();
  };

  let body;
  if (!held.loaded) body = <p className="log-viewer-note">{t("common.loading")}</p>;
  else if (all.length === 0) body = <p className="log-viewer-note">{t("logViewer.noLog")}</p>;
  else if (lines.length === 0) body = <p className="log-viewer-note">{t("logViewer.noMatch", { query: search })}</p>;
  else body = blocks.map((block) => <LogBlock key={block.key} lines={block.lines} />);

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={960}>
      <div className="log-viewer">
        <LogViewerHead
          titleId={titleId}
          live={live}
          search={search}
          onSearch={setSearch}
          matches={query !== "" ? lines.length : null}
          copied={copied}
          onOpenFolder={() => void api.openDir(instanceId, "logs").catch(ignore)}
          onCopy={() => void copy()}
          uploading={uploading}
          onUpload={onUpload}
          onClose={close}
        />
        {leftOut && <LeftOutNote start={leftOut.start} path={leftOut.path} />}
        <div ref={scroller} className="log-viewer-lines selectable" onScroll={onScroll} data-testid="log-lines">
          {body}
        </div>
      </div>
    </FrameDialog>
  );
}
