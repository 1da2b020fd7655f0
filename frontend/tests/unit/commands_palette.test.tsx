import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { COMMANDS } from "../../src/commands";
import { commandKey, commandSummary, englishWords, groupTitle } from "../../src/commands/command_words";
import { paletteItems, paletteMode, paletteSections, withTypedSlash } from "../../src/commands/palette_list";
import { completeCommandLine } from "../../src/commands";
import { LanguageProvider, translate, type TFunction } from "../../src/i18n";
import { applyCompletion, CommandPalette, fuzzyScore } from "../../src/chrome/command_palette";
import { setTransport } from "../../src/ipc/channel";
import { createCommandContext } from "../../src/store/command_context";
import { fakeContext } from "./commands_fake_context";
import { instanceOf } from "./records";
import { eventually, testRoot } from "./root_fixture";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

/** Lets timers and answered promises run, with the state updates they cause. */
const wait = (ms = 0) => act(() => new Promise<void>((resolve) => setTimeout(resolve, ms)));

describe("fuzzyScore", () => {
  it.each<[string, string, number | null]>([
    ["abc", "abc", -4.4],
    ["he", "Hello", -2.8],
    ["ac", "abc", -0.2],
    ["w", "hello world", 4.8],
    ["lo", "hello world", 3],
    ["x", "abc", null],
    ["ba", "abc", null],
  ])("%s in %s", (query, text, score) => {
    const answer = fuzzyScore(query, text);
    if (score === null) expect(answer).toBeNull();
    else expect(answer).toBeCloseTo(score, 6);
  });
});

describe("the palette's list", () => {
  it("lists every command except go, grouped by registry group, without pins", () => {
    const items = paletteItems("", []);
    expect(items).toHaveLength(COMMANDS.length - 1);
    expect(items.some((item) => item.pin === "/go")).toBe(false);
    expect(items.map((item) => item.idx)).toEqual(items.map((_, index) => index));
    expect(paletteSections(items).map((section) => section.group)).toEqual([
      "Navigate",
      "Instance",
      "Content",
      "Modpack",
      "World",
      "Server",
      "Skin",
      "Account",
      "Settings",
      "Launcher",
      "Help",
    ]);
    expect(items.find((item) => item.pin === "/instance set")).toMatchObject({
      label: "Change an instance setting",
      pathHint: "/instance set <instance> <key> <value>",
      needsArgs: true,
      mono: false,
    });
    expect(items.find((item) => item.pin === "/help")).toMatchObject({ pathHint: "/help [area]", needsArgs: false });
  });

  it("puts the pins first under Pinned and leaves out the commands pinned exactly", () => {
    const items = paletteItems("", ["/App About", '/instance launch "Sky Pack"', "/gone away", "/instance launch"]);
    expect(items.slice(0, 4)).toEqual([
      { idx: 0, group: "Pinned", pin: "/App About", label: "About Vexorane Launcher", pathHint: "/app about", iconGroup: "Launcher", needsArgs: false, mono: false },
      { idx: 1, group: "Pinned", pin: '/instance launch "Sky Pack"', label: 'instance launch "Sky Pack"', pathHint: "", iconGroup: "Instance", needsArgs: false, mono: true },
      { idx: 2, group: "Pinned", pin: "/gone away", label: "gone away", pathHint: "", iconGroup: "Help", needsArgs: true, mono: true },
      {
        idx: 3,
        group: "Pinned",
        pin: "/instance launch",
        label: "Launch an instance (optionally into a world/server)",
        pathHint: "/instance launch <instance>",
        iconGroup: "Instance",
        needsArgs: true,
        mono: false,
      },
    ]);
    expect(items.slice(4).map((item) => item.pin)).not.toContain("/app about");
    expect(items.slice(4).map((item) => item.pin)).not.toContain("/instance launch");
    expect(items).toHaveLength(4 + COMMANDS.length - 3);
  });

  it("ranks the three launch commands first for 'launch', ahead of settings get", () => {
    const pins = paletteItems("launch", ["/help"]).map((item) => item.pin);
    expect(pins.slice(0, 3)).toEqual(["/instance launch", "/world play", "/server join"]);
    expect(pins.indexOf("/settings get")).toBeGreaterThan(2);
    expect(paletteItems("  LAUNCH ", []).map((item) => item.pin).slice(0, 3)).toEqual(pins.slice(0, 3));
    expect(paletteItems("qqqq", [])).toEqual([]);
  });

  it("treats /help with a filter as a filtered list", () => {
    const mode = paletteMode("  /help world");
    expect(mode).toMatchObject({ action: true, help: true, listMode: true, completionMode: false, query: "world" });
    const items = paletteItems(mode.query, ["/app about"]);
    expect(items.length).toBeGreaterThan(0);
    expect(items.every((item) => item.group !== "Pinned")).toBe(true);
    for (const pin of ["/world list", "/world play", "/world backup", "/world delete"]) expect(items.map((item) => item.pin)).toContain(pin);
    expect(items.map((item) => item.pin)).not.toContain("/account list");
    expect(paletteMode("/HELP")).toMatchObject({ help: true, query: "" });
    expect(paletteMode("/helpme")).toMatchObject({ help: false, completionMode: true, query: "" });
    expect(paletteMode("launch")).toMatchObject({ action: false, listMode: true, query: "launch" });
  });

  it("reads its groups and rows from the catalogue: in English as the registry has them", () => {
    expect(new Set(COMMANDS.map(commandKey)).size).toBe(COMMANDS.length);
    for (const command of COMMANDS) expect(commandSummary(command, englishWords), commandKey(command)).toBe(command.summary);
    for (const group of [...new Set(COMMANDS.map((command) => command.group)), "Pinned"]) expect(groupTitle(group, englishWords)).toBe(group);
    expect(COMMANDS.find((command) => command.path.join(" ") === "app upload-log")!.summary).toMatch(/^Upload the latest log to \S+/);
  });

  it("in Portuguese: translated rows and titles, found by their Portuguese and their English words", async () => {
    const pt: TFunction = (key, vars) => translate(key, { locale: "pt", vars });
    const items = paletteItems("", ["/app about"], COMMANDS, pt);
    expect(items[0]).toMatchObject({ group: "Pinned", label: "Sobre o Vexorane Launcher", iconGroup: "Launcher" });
    expect(items.find((item) => item.pin === "/instance launch")?.label).toBe("Iniciar uma instância (opcionalmente num mundo/servidor)");
    expect(paletteSections(items).map((section) => groupTitle(section.group, pt)).slice(0, 3)).toEqual(["Afixados", "Navegar", "Instância"]);
    const found = (query: string) => paletteItems(query, [], COMMANDS, pt).map((item) => item.pin);
    for (const [query, pin] of [
      ["eliminar mundo", "/world delete"],
      ["delete world", "/world delete"],
      ["transferências", "/modpack export"],
      ["launch", "/instance launch"],
      ["iniciar", "/instance launch"],
    ])
      expect(found(query), query).toContain(pin);
    expect(found("eliminar mundo")[0]).toBe("/world delete");
    // Completion hints and the signature speak the page's language too.
    const path = await completeCommandLine("/world ", fakeContext().ctx, COMMANDS, pt);
    expect(path.suggestions.find((entry) => entry.value === "backup")?.hint).toBe("Criar uma cópia de segurança de um mundo");
    const arg = await completeCommandLine("/world play ", fakeContext().ctx, COMMANDS, pt);
    expect(arg.signature?.summary).toBe("Entrar diretamente num mundo");
  });

  it.each([
    ["", "instance", "instance "],
    ["instance ", "launch", "instance launch "],
    ["instance la", "launch", "instance launch "],
    ['instance launch "Sky', '"Sky Pack"', 'instance launch "Sky Pack" '],
    ["theme  vizad-n", "vizad-nord", "theme  vizad-nord "],
  ])("applyCompletion(%j, %j)", (body, value, result) => {
    expect(applyCompletion(body, value)).toBe(result);
  });

  it.each([
    ["abc", "abc/", "/"],
    ["abc", "ab/c", "/c"],
    ["", "/instance list", "/instance list"],
    ["/inst", "/insta", "/insta"],
    ["a/b", "a/b/", "a/b/"],
    ["abc", "abcd", "abcd"],
  ])("typing after %j gives %j → %j", (previous, next, result) => {
    expect(withTypedSlash(previous, next)).toBe(result);
  });
});

describe("CommandPalette", () => {
  let root: Root;
  let container: HTMLElement;
  const instances = [
    instanceOf({ id: "survival", name: "Survival World" }),
    instanceOf({ id: "create", name: "Create" }),
  ];

  beforeEach(() => {
    localStorage.clear();
    container = document.createElement("div");
    document.body.append(container);
    root = createRoot(container);
  });
  afterEach(() => {
    act(() => root.unmount());
    container.remove();
  });

  const input = () => document.querySelector<HTMLInputElement>(".palette-input")!;
  const rows = () => [...document.querySelectorAll<HTMLElement>(".palette-row")];
  const selectedText = () => document.querySelector(".palette-row.selected")?.textContent ?? "";
  const type = (value: string) =>
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input(), value);
      input().dispatchEvent(new Event("input", { bubbles: true }));
    });
  const press = (key: string) => act(() => input().dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true })));

  function mount(onClose = vi.fn()) {
    const fake = fakeContext({ instances, selectedId: "survival" });
    act(() => root.render(<CommandPalette open onClose={onClose} context={fake.ctx} />));
    return { ...fake, onClose };
  }

  it("shows its section titles and rows in the page's language", () => {
    act(() =>
      root.render(
        <LanguageProvider locale="pt" pseudo={false}>
          <CommandPalette open onClose={vi.fn()} context={fakeContext({ instances, selectedId: "survival" }).ctx} />
        </LanguageProvider>,
      ),
    );
    const titles = [...document.querySelectorAll(".palette-section-title")].map((title) => title.textContent);
    expect(titles.slice(0, 3)).toEqual(["Navegar", "Instância", "Conteúdo"]);
    expect(rows()[0].textContent).toContain("Abrir o ecrã Jogar");
    type("cópia");
    expect(selectedText()).toContain("Criar uma cópia de segurança de um mundo");
  });

  it("speaks the settings' language in argument descriptions and in the results of the root's context", async () => {
    const app = testRoot({}, { locale: "pt" }, { list_worlds: () => [{ name: "Nova", folder: "nova" }, { name: "Velha", folder: "velha" }] });
    onTestFinished(() => setTransport(null));
    const toasts: string[] = [];
    const context = { ...createCommandContext(app.store, app.actions), toast: (message: string) => void toasts.push(message) };
    act(() =>
      root.render(
        <LanguageProvider locale="pt" pseudo={false}>
          <CommandPalette open onClose={vi.fn()} context={context} />
        </LanguageProvider>,
      ),
    );
    type("/world play ");
    await wait();
    expect(document.querySelector(".palette-signature-help")?.textContent).toBe("world (obrigatório) - nome do mundo");
    type("/world list");
    press("Enter");
    await eventually(() => expect(toasts).toEqual(["2 mundos em Pack A"]));
  });

  it("renders nothing while closed", () => {
    act(() => root.render(<CommandPalette open={false} onClose={() => undefined} context={fakeContext().ctx} />));
    expect(input()).toBeNull();
  });

  it("searches, moves with the arrows, completes and runs a line with Enter", async () => {
    const { ctx, onClose, toasts } = mount();
    expect(document.activeElement).toBe(input());
    type("launch");
    expect(selectedText()).toContain("Launch an instance");
    press("ArrowDown");
    expect(selectedText()).toContain("Launch directly into a world");
    press("ArrowUp");
    press("ArrowUp");
    expect(rows()[rows().length - 1].classList.contains("selected")).toBe(true);
    press("ArrowDown");

    // A command with a required argument fills the input and shows its signature.
    press("Enter");
    expect(input().value).toBe("/instance launch ");
    await wait();
    expect(rows().map((row) => row.textContent)).toEqual([expect.stringContaining("Survival World"), expect.stringContaining("Create")]);
    expect(document.querySelector(".palette-signature .active")?.textContent).toBe("<instance>");
    press("ArrowDown");
    press("Tab");
    expect(input().value).toBe("/instance launch Create ");

    // Whether the palette had finished closing when the run began: read at the run itself, since
    // a loaded machine may let the close's own timer pass before the test looks again.
    let closedAtRun: number | null = null;
    ctx.play.mockImplementation(() => {
      closedAtRun = onClose.mock.calls.length;
    });
    press("Enter");
    // The run waits for the next turn, after the close has begun.
    expect(ctx.play).not.toHaveBeenCalled();
    expect(document.querySelector(".palette-overlay")?.classList.contains("modal-overlay-out")).toBe(true);
    await eventually(() => expect(ctx.play).toHaveBeenCalledWith("create", null));
    expect(toasts).toEqual([{ message: "Launching Create…", kind: "success" }]);
    expect(closedAtRun).toBe(0);
    await eventually(() => expect(onClose).toHaveBeenCalledTimes(1));
  });

  it("Enter on a line lacking an argument accepts the suggestion, and runs a line with ';'", async () => {
    const { ctx } = mount();
    type("/instance sel");
    await wait();
    expect(rows()[0]?.textContent).toContain("select");
    press("Enter");
    expect(input().value).toBe("/instance select ");
    type("/theme vizad-nord; instance launch");
    press("Enter");
    await wait();
    expect(ctx.applySettings).toHaveBeenCalledWith({ theme: "vizad-nord", accent_color: "#3b82f6" });
  });

  it("shows the help badge for /help with a filter, and the no-match text in curly quotes", () => {
    mount();
    type("/help world");
    expect(document.querySelector(".palette-badge")?.textContent).toBe("help");
    expect(rows().map((row) => row.textContent).join()).toContain("Launch directly into a world");
    expect(rows().map((row) => row.textContent).join()).not.toContain("List accounts");
    type("qqqq");
    expect(document.querySelector(".palette-badge")).toBeNull();
    expect(document.querySelector(".palette-empty")?.textContent).toBe("No commands match “qqqq”.");
  });

  it("drops search text before a typed slash and offers every first path word", async () => {
    mount();
    type("abc");
    type("abc/");
    expect(input().value).toBe("/");
    await wait();
    expect(rows()).toHaveLength(13);
  });

  it("pins the whole line from the header and lists it first when reopened", async () => {
    const { ctx } = mount();
    type("/instance launch Create");
    act(() => document.querySelector<HTMLButtonElement>(".palette-head .palette-star")!.click());
    expect(JSON.parse(localStorage.getItem("lx.cmd.pins")!)).toEqual(["/instance launch Create"]);
    act(() => root.render(<CommandPalette open={false} onClose={() => undefined} context={ctx} />));
    act(() => root.render(<CommandPalette open onClose={() => undefined} context={ctx} />));
    expect(document.querySelector(".palette-section-title")?.textContent).toBe("Pinned");
    expect(rows()[0].querySelector(".palette-row-label")?.textContent).toBe("instance launch Create");
    expect(rows()[0].querySelector(".palette-row-label")?.classList.contains("mono")).toBe(true);
  });

  it("Enter on a row without arguments closes the palette and runs it", async () => {
    const { ctx, onClose } = mount();
    type("about vexorane");
    press("Enter");
    await wait(160);
    expect(ctx.openModal).toHaveBeenCalledWith("about");
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("closes once on Escape pressed twice", async () => {
    const { onClose, ctx } = mount();
    press("Escape");
    press("Escape");
    await wait(300);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(ctx.nav).not.toHaveBeenCalled();
  });
});
