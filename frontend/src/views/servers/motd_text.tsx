// A message of the day drawn from its runs: each run is plain text in a styled span.
import type { CSSProperties } from "react";
import type { MotdRun } from "./motd";

function runStyle(run: MotdRun): CSSProperties | undefined {
  const lines = [run.underline && "underline", run.strikethrough && "line-through"].filter(Boolean).join(" ");
  const style: CSSProperties = {};
  if (run.color) style.color = run.color;
  if (run.bold) style.fontWeight = 700;
  if (run.italic) style.fontStyle = "italic";
  if (lines) style.textDecoration = lines;
  return Object.keys(style).length > 0 ? style : undefined;
}

export function MotdText({ runs, className }: { runs: readonly MotdRun[]; className?: string }) {
  return (
    <span className={className ? `motd font-mc ${className}` : "motd font-mc"}>
      {runs.map((run, index) => (
        <span key={index} style={runStyle(run)}>
          {run.text}
        </span>
      ))}
    </span>
  );
}
