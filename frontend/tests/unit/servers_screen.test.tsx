import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "../../src/components/toasts";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { ServersScreen, type ServersScreenProps } from "../../src/views/servers";
import type { ServerEntry, ServerStatus } from "../../src/views/servers/server_types";
import { button, cleanup, click, render, settle, type } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

beforeEach(() => vi.mocked(toast).mockClear());
afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

// The list and status caches live for the whole run: every test has its own instance and hosts.
let run = 0;
beforeEach(() => {
  run += 1;
});
const host = (name: string) => `${name}.t${run}.net`;

const server = (name: string, change: Partial<ServerEntry> = {}): ServerEntry => ({
  name,
  ip: host(name.toLowerCase()),
  icon: null,
  has_icon: false,
  accept_textures: null,
  featured: false,
  starred: false,
  ...change,
});

const status = (change: Partial<ServerStatus> = {}): ServerStatus => ({
  online: true,
  motd: "",
  version: "1.21",
  players_online: 3,
  players_max: 20,
  favicon: null,
  ping_ms: 40,
  error: null,
  ...change,
});

function mount(answers: Record<string, Answer>, change: Partial<ServersScreenProps> = {}) {
  const shell = installShellDouble(wholeAnswers({ ping_server: () => status(), save_servers: () => null, toggle_star: () => null, ...answers }));
  const props: ServersScreenProps = {
    instanceId: `inst-${run}`,
    canPlay: true,
    onQuickPlay: vi.fn(),
    onRemoved: vi.fn(),
    embedded: false,
    ...change,
  };
  const view = render(<ServersScreen {...props} />);
  return { shell, props, view };
}

const rows = () => [...document.querySelectorAll<HTMLElement>(".server-row")];
const rowNamed = (name: string) => rows().find((row) => row.querySelector(".server-name")?.textContent === name)!;
const shownNames = () => rows().map((row) => row.querySelector(".server-name")?.textContent);
const labelsIn = (element: Element) =>
  [...element.querySelectorAll("button")].map((entry) => entry.getAttribute("aria-label") ?? entry.textContent?.trim());
const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]')!;
const inDialog = (name: string) => [...dialog().querySelectorAll("button")].find((entry) => entry.textContent?.trim() === name)!;
const text = () => document.body.textContent ?? "";
const savedNames = (shell: { argsOf(cmd: string): Record<string, unknown>[] }) =>
  shell.argsOf("save_servers").map((args) => (args.servers as ServerEntry[]).map((entry) => entry.name));

describe("loading and pinging", () => {
  it("drops a slow answer of an older ping generation", async () => {
    const held: ShellRequest[] = [];
    const alpha = server("Alpha");
    setTransport((request) => {
      if (request.cmd === "ping_server") held.push(request);
      else queueMicrotask(() => receiveReply(request.id, true, request.cmd === "list_servers" ? [alpha] : null));
    });
    render(<ServersScreen instanceId={`inst-${run}`} canPlay onQuickPlay={vi.fn()} onRemoved={vi.fn()} embedded={false} />);
    await settle();
    expect(rowNamed("Alpha").textContent).toContain("Pinging…");
    click(button("Refresh status"));
    await settle();
    expect(held.map((request) => request.args.address)).toEqual([alpha.ip, alpha.ip]);
    await act(async () => receiveReply(held[1].id, true, status({ motd: "\u00a7cRed\nsecond line", ping_ms: 150 })));
    await act(async () => receiveReply(held[0].id, true, status({ online: false })));
    const row = rowNamed("Alpha");
    expect(row.querySelector(".server-signal")?.getAttribute("data-bars")).toBe("3");
    expect(row.querySelector(".server-players")?.textContent).toBe("3/20");
    // Only the first line, in its colour.
    const motd = row.querySelector<HTMLElement>(".server-status-line")!;
    expect(motd.textContent).toBe("Red");
    expect(motd.querySelector("span")?.style.color).toBe("rgb(255, 85, 85)");
    expect(row.querySelector(".server-dot")?.className).toContain("online");
  });

  it("shows a known list with its statuses at once on reopening, and nothing outside the shell", async () => {
    const alpha = server("Alpha");
    const first = mount({ list_servers: () => [alpha], ping_server: () => status({ ping_ms: 600 }) });
    await settle();
    first.view.unmount();
    setTransport(() => undefined); // the reload stays unanswered
    render(<ServersScreen {...first.props} />);
    expect(shownNames()).toEqual(["Alpha"]);
    expect(rowNamed("Alpha").querySelector(".server-signal")?.getAttribute("data-bars")).toBe("1");
    cleanup();
    setTransport(null);
    render(<ServersScreen {...first.props} instanceId="other" />);
    await settle();
    expect(text()).toContain("No servers saved - add one to get started.");
  });
});

describe("rows", () => {
  it("two servers with one key leave together, and the root hears of the address", async () => {
    const featured = server("Hub", { featured: true });
    const twin = server("Twin");
    const { shell, props } = mount({ list_servers: () => [featured, twin, server("Other"), { ...twin }] });
    await settle();
    click(rowNamed("Twin").querySelector('[aria-label="Remove Twin"]')!);
    expect(shownNames()).toEqual(["Hub", "Other"]);
    expect(savedNames(shell)).toEqual([["Other"]]);
    expect(props.onRemoved).toHaveBeenCalledWith(twin.ip);
  });

  it("a featured server can only be joined; its detail offers no Edit", async () => {
    const { props } = mount({ list_servers: () => [server("Hub", { featured: true }), server("Mine")] });
    await settle();
    expect(labelsIn(rowNamed("Hub"))).toEqual(["Hub", "Join"]);
    // Its only neighbour is featured, so it offers no arrows either.
    expect(labelsIn(rowNamed("Mine"))).toEqual(["Mine", "Join", "Star Mine", "Edit", "Remove Mine"]);
    click(rowNamed("Hub").querySelector('[aria-label="Join"]')!);
    expect(props.onQuickPlay).toHaveBeenCalledWith({ kind: "server", ip: host("hub") });
    // The join did not open the detail; a click on the row does.
    expect(dialog()).toBeNull();
    click(rowNamed("Hub"));
    expect(labelsIn(dialog())).toEqual(["Close", "Join server"]);
  });

  it("moves are offered only without a search or the online filter, and swap within the section", async () => {
    const { shell } = mount({ list_servers: () => [server("A"), server("B", { starred: true }), server("C")] });
    await settle();
    const arrows = () => document.querySelectorAll('[aria-label="Move up"], [aria-label="Move down"]').length;
    // A lone starred row cannot move; the unstarred section [A, C] can.
    expect(labelsIn(rowNamed("B"))).not.toContain("Move up");
    expect(arrows()).toBe(4);
    const search = document.querySelector<HTMLInputElement>(".servers-search input")!;
    type(search, "a");
    expect(arrows()).toBe(0);
    type(search, "");
    click(button("Online"));
    expect(arrows()).toBe(0);
    click(button("All"));
    const up = rowNamed("A").querySelector<HTMLButtonElement>('[aria-label="Move up"]')!;
    expect(up.disabled).toBe(true);
    click(rowNamed("A").querySelector('[aria-label="Move down"]')!);
    expect(savedNames(shell)).toEqual([["C", "B", "A"]]);
    expect(shownNames()).toEqual(["B", "C", "A"]);
  });

  it("a star flips at once without saving the list, and a failed star reloads it", async () => {
    let listed = 0;
    const { shell } = mount({
      list_servers: () => (++listed, [server("A")]),
      toggle_star: () => {
        throw "store locked";
      },
    });
    await settle();
    click(button("Star A"));
    expect(text()).toContain("Starred");
    expect(shell.argsOf("toggle_star")).toEqual([{ instanceId: `inst-${run}`, kind: "servers", key: `A\u0001${host("a")}` }]);
    await settle();
    expect(listed).toBe(2);
    expect(shell.commands()).not.toContain("save_servers");
  });

  it("a failed save shows its text and keeps the edited list", async () => {
    mount({
      list_servers: () => [server("A"), server("B")],
      save_servers: () => {
        throw "disk full";
      },
    });
    await settle();
    click(rowNamed("A").querySelector('[aria-label="Remove A"]')!);
    await settle();
    expect(toast).toHaveBeenCalledWith("disk full", "error");
    expect(shownNames()).toEqual(["B"]);
  });
});

describe("the server dialog", () => {
  it("adds a server with an empty name under its address, and pings it", async () => {
    const { shell } = mount({ list_servers: () => [server("A")] });
    await settle();
    click(button("Add server"));
    const [name, address] = dialog().querySelectorAll("input");
    expect(inDialog("Add server").disabled).toBe(true);
    type(address, "   ");
    expect(inDialog("Add server").disabled).toBe(true);
    expect(inDialog("Test").disabled).toBe(true);
    type(name, "  ");
    type(address, " 127.0.0.1:1 ");
    click(inDialog("Add server"));
    await settle();
    expect(shownNames()).toEqual(["A", "127.0.0.1:1"]);
    expect(shell.argsOf("save_servers")[0].servers).toEqual([
      server("A"),
      { name: "127.0.0.1:1", ip: "127.0.0.1:1", icon: null, has_icon: false, accept_textures: null, featured: false, starred: false },
    ]);
    expect(shell.argsOf("ping_server").map((args) => args.address)).toContain("127.0.0.1:1");
  });

  it("a failed test says the server could not be reached; typing clears the result", async () => {
    mount({
      list_servers: () => [],
      ping_server: () => {
        throw "connection refused";
      },
    });
    await settle();
    click(button("Add server"));
    const address = dialog().querySelectorAll("input")[1];
    type(address, "127.0.0.1:1");
    click(inDialog("Test"));
    await settle();
    expect(dialog().textContent).toContain("Couldn't reach this server.");
    type(address, "127.0.0.1:2");
    expect(dialog().textContent).not.toContain("Couldn't reach");
  });

  it("edits the first server with the key, keeping its icon and star", async () => {
    const mine = server("Mine", { icon: "AAAA", starred: true, accept_textures: -1 });
    const { shell } = mount({ list_servers: () => [mine, server("Other")] });
    await settle();
    click(rowNamed("Mine").querySelector('[aria-label="Edit"]')!);
    const [name] = dialog().querySelectorAll("input");
    expect(name.value).toBe("Mine");
    type(name, "Renamed");
    click(inDialog("Save"));
    await settle();
    expect(shell.argsOf("save_servers")[0].servers).toEqual([{ ...mine, name: "Renamed" }, server("Other")]);
  });
});
