import { describe, expect, it } from "vitest";
import type { Instance } from "../../src/api/types";
import { firstMotdLine, formatMotd, type MotdRun } from "../../src/views/servers/motd";
import {
  entryFromDialog,
  filterServers,
  iconSource,
  moveServer,
  movesAllowed,
  putServer,
  savedServers,
  signalBars,
  signalTone,
  withoutServer,
  withoutServerAutoJoin,
  withStarFlipped,
  type ServerFilters,
} from "../../src/views/servers/server_rules";
import { readServers, serverKey, type ServerEntry, type ServerState } from "../../src/views/servers/server_types";

const S = "\u00a7";

/** Runs written compactly: text, colour and the styles that are on. */
const run = (text: string, color: string | null = null, ...styles: ("bold" | "italic" | "underline" | "strikethrough")[]): MotdRun => ({
  text,
  color,
  bold: styles.includes("bold"),
  italic: styles.includes("italic"),
  underline: styles.includes("underline"),
  strikethrough: styles.includes("strikethrough"),
});

describe("message of the day", () => {
  it.each<[string, string, MotdRun[]]>([
    ["plain text", "Hello world", [run("Hello world")]],
    ["colour, bold on top, reset", `${S}cRed ${S}lbold${S}r plain`, [run("Red ", "#ff5555"), run("bold", "#ff5555", "bold"), run(" plain")]],
    ["codes in upper case", `${S}AGreen${S}Lx`, [run("Green", "#55ff55"), run("x", "#55ff55", "bold")]],
    ["a colour code ends the styles", `${S}l${S}o${S}n${S}mall${S}9blue`, [run("all", null, "bold", "italic", "underline", "strikethrough"), run("blue", "#5555ff")]],
    ["a hex colour", `${S}#ff8800orange`, [run("orange", "#ff8800")]],
    ["a hex colour ends the styles", `${S}lb${S}#00aa11c`, [run("b", null, "bold"), run("c", "#00aa11")]],
    ["a short hex code at the end is dropped", `ok${S}#ff88`, [run("ok"), run("ff88")]],
    ["a hex code that is no colour draws in the default colour", `${S}c${S}#zz<b>!x`, [run("x")]],
    ["a trailing section sign stays", `end${S}`, [run(`end${S}`)]],
    ["an unknown code is dropped", `a${S}kb${S}zc`, [run("a"), run("b"), run("c")]],
    ["markup stays text", `${S}e<img src=x>`, [run("<img src=x>", "#ffff55")]],
    ["line feeds stay inside runs", `one\n${S}ctwo`, [run("one\n"), run("two", "#ff5555")]],
  ])("%s", (_, message, expected) => {
    expect(formatMotd(message)).toEqual(expected);
  });

  it("the row shows only the first line", () => {
    expect(firstMotdLine(formatMotd(`${S}aUp${S}lper\nlower`))).toEqual([run("Up", "#55ff55"), run("per", "#55ff55", "bold")]);
    expect(firstMotdLine(formatMotd(`first${S}c\nsecond`))).toEqual([run("first")]);
  });
});

describe("signal bars", () => {
  it.each([
    [0, 4, "good"],
    [79, 4, "good"],
    [80, 3, "good"],
    [199, 3, "good"],
    [200, 2, "fair"],
    [499, 2, "fair"],
    [500, 1, "poor"],
  ])("%i ms lights %i bars (%s)", (ms, bars, tone) => {
    expect(signalBars(ms)).toBe(bars);
    expect(signalTone(bars)).toBe(tone);
  });
});

const server = (name: string, ip: string, change: Partial<ServerEntry> = {}): ServerEntry => ({
  name,
  ip,
  icon: null,
  has_icon: false,
  accept_textures: null,
  featured: false,
  starred: false,
  ...change,
});

const names = (list: readonly ServerEntry[]) => list.map((entry) => entry.name + (entry.starred ? "*" : ""));

describe("one key for two servers", () => {
  // "Twin" twice with one address, and a third of another address.
  const first = server("Twin", "twin.net", { icon: "first" });
  const second = server("Twin", "twin.net", { icon: "second" });
  const list = [first, server("Other", "other.net"), second];
  const key = serverKey(first);

  it("star flips both, remove removes both", () => {
    expect(names(withStarFlipped(list, key))).toEqual(["Twin*", "Other", "Twin*"]);
    expect(names(withoutServer(list, key))).toEqual(["Other"]);
  });

  it("edit replaces the first of them only", () => {
    const edited = entryFromDialog("Renamed", "twin.net", second)!;
    const next = putServer(list, edited, second);
    expect(names(next)).toEqual(["Renamed", "Other", "Twin"]);
    // The icon of the entry the dialog was opened on is taken over.
    expect(next[0].icon).toBe("second");
    expect(next[2]).toBe(second);
  });

  it("move acts on the first of them", () => {
    const section = list;
    // Moving the last row (the second twin) up swaps the first twin with "Other".
    expect(moveServer(list, section, 2, "up")!.map((entry) => entry.icon ?? entry.name)).toEqual(["Other", "first", "second"]);
  });
});

describe("moves", () => {
  const featured = server("Hub", "hub.net", { featured: true });
  const a = server("A", "a.net");
  const b = server("B", "b.net", { starred: true });
  const c = server("C", "c.net");
  const list = [featured, a, b, c];

  it("swaps within a section, by the places in the whole list", () => {
    // The unstarred section is [A, C]; "B" (starred) stays where it is.
    expect(names(moveServer(list, [a, c], 1, "up")!)).toEqual(["Hub", "C", "B*", "A"]);
    expect(names(moveServer(list, [a, c], 0, "down")!)).toEqual(["Hub", "C", "B*", "A"]);
  });

  it.each<[string, ServerEntry[], number, "up" | "down"]>([
    ["first row up", [a, c], 0, "up"],
    ["last row down", [a, c], 1, "down"],
    ["a featured neighbour", [featured, a, c], 1, "up"],
    ["a featured server itself", [featured, a, c], 0, "down"],
    ["a server no longer listed", [a, server("Gone", "gone.net")], 0, "down"],
  ])("refused: %s", (_, section, index, direction) => {
    expect(moveServer(list, section, index, direction)).toBeNull();
  });

  it.each<[Partial<ServerFilters>, boolean]>([
    [{}, true],
    [{ starredOnly: true }, true],
    [{ search: "  " }, true],
    [{ search: "a" }, false],
    [{ reach: "online" }, false],
  ])("allowed with %o: %s", (change, allowed) => {
    expect(movesAllowed({ search: "", reach: "all", starredOnly: false, ...change })).toBe(allowed);
  });

  it("save_servers never carries featured entries", () => {
    expect(names(savedServers(list))).toEqual(["A", "B*", "C"]);
  });
});

describe("filters and sections", () => {
  const up = server("Up", "up.net", { starred: true });
  const down = server("Down", "down.net");
  const pending = server("Pending", "Mixed.Case.Net");
  const unknown = server("Unknown", "unknown.net");
  const list = [down, up, pending, unknown];
  const online = (value: boolean) => ({ online: value }) as ServerState;
  const statuses: Record<string, ServerState> = {
    [serverKey(up)]: online(true),
    [serverKey(down)]: online(false),
    [serverKey(pending)]: "loading",
  };
  const shown = (change: Partial<ServerFilters>) => {
    const sections = filterServers(list, statuses, { search: "", reach: "all", starredOnly: false, ...change });
    return { starred: names(sections.starred), others: names(sections.others) };
  };

  it.each<[Partial<ServerFilters>, { starred: string[]; others: string[] }]>([
    [{}, { starred: ["Up*"], others: ["Down", "Pending", "Unknown"] }],
    [{ reach: "online" }, { starred: ["Up*"], others: [] }],
    [{ starredOnly: true }, { starred: ["Up*"], others: [] }],
    [{ search: "  mixed.CASE " }, { starred: [], others: ["Pending"] }],
    [{ search: "DOWN" }, { starred: [], others: ["Down"] }],
  ])("%o", (change, expected) => {
    expect(shown(change)).toEqual(expected);
  });
});

describe("the server dialog's entry", () => {
  it.each<[string, string, string, Partial<ServerEntry> | null]>([
    ["an empty name takes the address", "  ", " 127.0.0.1:1 ", { name: "127.0.0.1:1", ip: "127.0.0.1:1" }],
    ["both trimmed", " Home ", " home.net ", { name: "Home", ip: "home.net" }],
    ["an address of only spaces saves nothing", "Home", "   ", null],
  ])("%s", (_, name, address, expected) => {
    const entry = entryFromDialog(name, address, null);
    if (expected === null) expect(entry).toBeNull();
    else expect(entry).toEqual({ ...server("", ""), ...expected });
  });

  it("an edit keeps icon, texture setting and star; a new entry is appended", () => {
    const old = server("Old", "old.net", { icon: "data:image/png;base64,AA", accept_textures: 1, starred: true });
    expect(entryFromDialog("New", "new.net", old)).toEqual({ ...old, name: "New", ip: "new.net" });
    expect(names(putServer([old], server("Fresh", "f.net"), null))).toEqual(["Old*", "Fresh"]);
    // The edited server was removed meanwhile: the entry is appended.
    expect(names(putServer([old], server("Edit", "e.net"), server("Gone", "gone.net")))).toEqual(["Old*", "Edit"]);
  });
});

describe("the list as the back end answers it", () => {
  // The game's byte: every value comes back as it went, so saving the list never drops it.
  it.each([
    [1, 1],
    [0, 0],
    [-1, -1],
    [127, 127],
    [-128, -128],
    [undefined, null],
    [null, null],
    [128, null],
    [1.5, null],
  ])("accept_textures %s reads as %s", (value, expected) => {
    const [row] = readServers([{ name: "Home", ip: "home.net", has_icon: false, accept_textures: value, featured: false, starred: false }]);
    expect(row.accept_textures).toBe(expected);
  });
});

describe("icons", () => {
  it.each([
    ["iVBORw0KGgo=", "data:image/png;base64,iVBORw0KGgo="],
    ["data:image/png;base64,AAAA", "data:image/png;base64,AAAA"],
    ["data:text/html,<script>", null],
    ["", null],
    [null, null],
  ])("%s", (value, expected) => {
    expect(iconSource(value)).toBe(expected);
  });
});

describe("a removed server's quick-play target", () => {
  const instance = (auto_join: Instance["auto_join"]) => ({ id: "i", name: "I", auto_join }) as Instance;

  it("is cleared when it names that address, and kept otherwise", () => {
    expect(withoutServerAutoJoin(instance({ kind: "server", ip: "mc.net" }), "mc.net")?.auto_join).toBeNull();
    expect(withoutServerAutoJoin(instance({ kind: "server", ip: "other.net" }), "mc.net")).toBeNull();
    expect(withoutServerAutoJoin(instance({ kind: "world", folder: "mc.net" }), "mc.net")).toBeNull();
    expect(withoutServerAutoJoin(instance(null), "mc.net")).toBeNull();
  });
});
