import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dismissToast, progressToast, toast } from "../../src/components/toasts";
import { answerShapes } from "../../src/api/commands.generated";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { ContentExportDialog, type ContentExportRow } from "../../src/views/content/content_export";
import { button as buttonNamed, click, press, render, settle, cleanup } from "./frame_render";
import { completed, partOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const downloads = "/home/u/Downloads/sky-sea-content.json";

/** A shell that holds `content_detail` until the test answers it and answers the rest at once. */
function heldShell(write: (args: Record<string, unknown>) => unknown = () => downloads) {
  const requests: ShellRequest[] = [];
  const held: ShellRequest[] = [];
  setTransport((request) => {
    requests.push(request);
    if (request.cmd === "content_detail") {
      held.push(request);
      return;
    }
    queueMicrotask(() => {
      try {
        if (request.cmd === "write_export_file") receiveReply(request.id, true, write(request.args));
        else receiveReply(request.id, false, "reveal failed");
      } catch (failure) {
        receiveReply(request.id, false, String(failure));
      }
    });
  });
  const answer = async (ok: boolean, value: unknown) => {
    const request = held.shift()!;
    await act(async () => receiveReply(request.id, ok, ok ? completed(answerShapes.content_detail, value) : value));
    await settle();
    return request;
  };
  const argsOf = (cmd: string) => requests.filter((request) => request.cmd === cmd).map((request) => request.args);
  return { requests, held, answer, argsOf };
}

const modrinth = (id: string): ContentExportRow => ({
  name: id,
  title: `Mod ${id}`,
  version: "1.0",
  filename: `${id}.jar`,
  project_id: id,
  icon_url: null,
  source: "modrinth",
  category: "mods",
});
const local: ContentExportRow = partOf<ContentExportRow>({ name: "Local pack", filename: "local.zip", source: "local", category: "resourcepacks", project_id: null });

const toggle = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('[role="switch"]')].find(
    (node) => document.getElementById(node.getAttribute("aria-labelledby")!)?.textContent === label,
  );
/** Waits, with React's updates flushed, until `check` passes (the card renderer loads on demand). */
async function until(check: () => void): Promise<void> {
  for (let round = 0; ; round++) {
    try {
      check();
      return;
    } catch (failure) {
      if (round > 400) throw failure;
    }
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 5));
    });
  }
}
const dialogText = () => document.querySelector('[role="dialog"]')?.textContent ?? "";

function open(rows: ContentExportRow[], onClose = vi.fn()) {
  render(<ContentExportDialog packName="  Sky & Sea " instanceId="i1" rows={rows} onClose={onClose} />);
  return onClose;
}

beforeEach(() => vi.clearAllMocks());
afterEach(() => {
  cleanup();
  setTransport(null);
});

describe("the content export dialog", () => {
  it("starts on HTML with every column on, and offers cards only where the format holds them", () => {
    open([local]);
    expect(buttonNamed("HTML").getAttribute("aria-checked")).toBe("true");
    expect(["Version", "Filename", "Author", "Project URL"].map((label) => toggle(label)?.getAttribute("aria-checked"))).toEqual(
      Array(4).fill("true"),
    );
    expect(dialogText()).toContain("1 installed item will be exported to your Downloads folder.");
    expect(toggle("Embed icons & descriptions")?.getAttribute("aria-checked")).toBe("false");
    for (const [format, shown] of [["Plain text", false], ["CSV", false], ["JSON", false], ["Markdown", true]] as const) {
      click(buttonNamed(format));
      expect(toggle("Embed icons & descriptions") !== undefined).toBe(shown);
    }
  });

  it("cannot export an empty list", () => {
    open([]);
    expect(buttonNamed("Export").disabled).toBe(true);
  });

  it.each<[string, string, boolean, boolean, boolean]>([
    ["JSON, author off", "JSON", false, false, false],
    ["HTML, author and cards off", "HTML", false, false, false],
    ["CSV, author off, embed left on from HTML", "CSV", false, true, false],
    ["Markdown cards, author off", "Markdown", false, true, true],
    ["JSON with the author column", "JSON", true, false, true],
  ])("%s: fetches details only when needed", async (_, format, author, embed, fetches) => {
    const shell = heldShell();
    const onClose = open([modrinth("a"), local]);
    if (embed) click(toggle("Embed icons & descriptions")!);
    click(buttonNamed(format));
    if (!author) click(toggle("Author")!);
    click(buttonNamed("Export"));
    await settle();
    expect(shell.held.length).toBe(fetches ? 1 : 0);
    if (fetches) {
      expect(progressToast).toHaveBeenCalledWith("export-fetch:i1", "Fetching project details…", 0);
      await shell.answer(true, { author: "Ann", body: "**Hello**", url: "https://modrinth.com/mod/a" });
    } else {
      expect(progressToast).not.toHaveBeenCalled();
    }
    await until(() => expect(shell.argsOf("write_export_file")).toHaveLength(1));
    const [written] = shell.argsOf("write_export_file");
    expect(written.name).toBe("Sky & Sea content");
    expect(written.ext).toBe({ JSON: "json", HTML: "html", CSV: "csv", Markdown: "md" }[format]);
    expect(String(written.contents).includes("<strong>Hello</strong>")).toBe(format === "Markdown");
    expect(String(written.contents).includes("Ann")).toBe(author);
    await settle();
    expect(shell.argsOf("reveal_path")).toEqual([{ path: downloads }]);
    expect(toast).toHaveBeenCalledWith("Content list exported to your Downloads folder", "success");
    // A failed reveal is ignored and the dialog closes after its exit animation.
    expect(toast).toHaveBeenCalledTimes(1);
    await until(() => expect(onClose).toHaveBeenCalledTimes(1));
  });

  it("fetches with six workers, counts the finished lookups and keeps failed items as they were", async () => {
    const shell = heldShell();
    const ids = ["a", "b", "c", "d", "e", "f", "g", "h"];
    const onClose = open([local, ...ids.map(modrinth)]);
    click(buttonNamed("JSON"));
    click(buttonNamed("Export"));
    await settle();
    expect(shell.held.map((request) => request.args.projectId)).toEqual(["a", "b", "c", "d", "e", "f"]);
    expect(shell.held[0].args).toEqual({ instanceId: "i1", projectId: "a", source: "modrinth" });

    // Nothing closes the dialog while it works.
    expect(buttonNamed("Export").disabled).toBe(true);
    click(buttonNamed("Cancel"));
    click(buttonNamed("Close"));
    press("Escape");
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 250));
    });
    expect(onClose).not.toHaveBeenCalled();

    await shell.answer(true, { author: "Ann" });
    expect(shell.held.map((request) => request.args.projectId)).toEqual(["b", "c", "d", "e", "f", "g"]);
    await shell.answer(false, "Project not found");
    for (let left = 6; left > 0; left--) await shell.answer(true, { author: `Author ${left}` });

    expect(vi.mocked(progressToast).mock.calls.map(([key, message, share]) => [key, message, share])).toEqual([
      ["export-fetch:i1", "Fetching project details…", 0],
      ...[1, 2, 3, 4, 5, 6, 7, 8].map((done) => ["export-fetch:i1", `Fetching project details… ${done}/8`, Math.round((done / 8) * 100)]),
    ]);
    expect(dismissToast).toHaveBeenCalledWith("export-fetch:i1");
    await until(() => expect(shell.argsOf("write_export_file")).toHaveLength(1));
    const authors = JSON.parse(String(shell.argsOf("write_export_file")[0].contents)).content.map(
      (entry: { author: string }) => entry.author,
    );
    expect(authors).toEqual(["", "Ann", "", "Author 6", "Author 5", "Author 4", "Author 3", "Author 2", "Author 1"]);
  });

  it("keeps the dialog open after a failed write, for another try", async () => {
    let fail = true;
    const shell = heldShell(() => {
      if (fail) throw "No space left on device";
      return downloads;
    });
    const onClose = open([local]);
    click(toggle("Author")!);
    click(buttonNamed("Export"));
    await until(() => expect(toast).toHaveBeenCalledWith("No space left on device", "error"));
    await settle();
    expect(shell.argsOf("reveal_path")).toEqual([]);
    expect(buttonNamed("Export").disabled).toBe(false);
    fail = false;
    click(buttonNamed("Export"));
    await until(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(shell.argsOf("write_export_file")).toHaveLength(2);
  });

  it("Cancel closes when idle", async () => {
    const onClose = open([local]);
    click(buttonNamed("Cancel"));
    await until(() => expect(onClose).toHaveBeenCalledTimes(1));
  });
});
