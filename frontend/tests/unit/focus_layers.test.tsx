import { act, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { inertParts, markOf, returnTarget, startStop, tabStops, topLayer, wrapIndex, type LayerLevel } from "../../src/components/focus_layer/focus_rules";
import { layerStack } from "../../src/components/focus_layer/layer_stack";
import { useFocusBase } from "../../src/components/focus_layer";
import { FrameDialog } from "../../src/components/frame_dialog";
import { button, cleanup, click, press, render } from "./frame_render";

afterEach(() => {
  cleanup();
  document.body.replaceChildren();
});

/** A fixture from markup, in the page (focus needs it connected). */
function page(markup: string): HTMLElement {
  const holder = document.createElement("div");
  holder.innerHTML = markup;
  document.body.append(holder);
  return holder;
}

const named = (elements: readonly Element[]) => elements.map((element) => element.getAttribute("data-name"));
const active = () => document.activeElement?.getAttribute("data-name") ?? document.activeElement?.tagName;

/** A Tab press as the browser delivers it: the page's listeners see it before any default action. */
function tab(backwards = false): void {
  act(() => {
    const target = document.activeElement ?? document.body;
    target.dispatchEvent(new KeyboardEvent("keydown", { key: "Tab", shiftKey: backwards, bubbles: true, cancelable: true }));
  });
}

describe("the focus rules", () => {
  it.each<[string, number, number, boolean, boolean, number | null]>([
    ["no stops: the focus stays", 0, -1, true, false, -1],
    ["from outside, forwards: the first", 4, -1, false, false, 0],
    ["from outside, backwards: the last", 4, -1, false, true, 3],
    ["from the last, forwards: around to the first", 4, 3, true, false, 0],
    ["from the first, backwards: around to the last", 4, 0, true, true, 3],
    ["the one stop, forwards: itself", 1, 0, true, false, 0],
    ["the one stop, backwards: itself", 1, 0, true, true, 0],
    ["between stops: the browser's move", 4, 1, true, false, null],
    ["between stops, backwards: the browser's move", 4, 3, true, true, null],
    ["inside, on no stop: the browser's move", 4, -1, true, false, null],
  ])("Tab %s", (_case, count, at, inside, backwards, expected) => {
    expect(wrapIndex(count, at, inside, backwards)).toBe(expected);
  });

  it.each<[string, [LayerLevel, number][], number | null]>([
    ["none open", [], null],
    ["the newest of one level", [["dialog", 1], ["dialog", 2]], 1],
    ["a dialog over the onboarding", [["page", 1], ["dialog", 2]], 1],
    ["a dialog opened under the closing palette", [["palette", 1], ["dialog", 2]], 0],
    ["a dialog opened (by an event) under the sign-in dialog", [["dialog", 1], ["top", 2], ["dialog", 3]], 1],
  ])("the layer on top with %s", (_case, layers, expected) => {
    const stacked = layers.map(([level, order]) => ({ level, order }));
    const top = topLayer(stacked);
    expect(top === null ? null : stacked.indexOf(top)).toBe(expected);
  });

  it("takes as Tab stops what the browser does: enabled, shown, live, one per radio group", () => {
    const fixture = page(`
      <button data-name="close">x</button>
      <button data-name="disabled" disabled>off</button>
      <div data-name="scripted" tabindex="-1"></div>
      <div data-name="row" tabindex="0"></div>
      <input type="hidden" data-name="secret">
      <input data-name="name">
      <a data-name="anchor">no link</a>
      <a data-name="link" href="#x">link</a>
      <input type="radio" name="size" data-name="small">
      <input type="radio" name="size" data-name="large">
      <input type="radio" name="side" data-name="client">
      <input type="radio" name="side" data-name="server" checked>
      <fieldset disabled><input data-name="fenced"></fieldset>
      <div inert><button data-name="asleep">z</button></div>
      <div hidden><button data-name="hidden">h</button></div>
      <div style="display: none"><button data-name="undrawn">u</button></div>
      <button data-name="invisible" style="visibility: hidden">v</button>
      <textarea data-name="notes"></textarea>
    `);
    expect(named(tabStops(fixture))).toEqual(["close", "row", "name", "link", "small", "server", "notes"]);
  });

  it.each([
    ["the first field, past the close button", `<button data-name="close"></button><input type="checkbox"><input data-name="name">`, "name"],
    ["a text area as a field", `<button data-name="close"></button><textarea data-name="notes"></textarea>`, "notes"],
    ["the first control when no field takes text", `<button data-name="close"></button><input readonly data-name="link"><input type="range">`, "close"],
    ["a disabled field is passed over", `<input disabled><button data-name="ok"></button>`, "ok"],
    ["nothing to focus", `<p>text</p>`, null],
  ])("starts the focus at %s", (_case, markup, expected) => {
    expect(startStop(page(markup))?.getAttribute("data-name") ?? null).toBe(expected);
  });

  it("makes inert what lies under the top layer, or what lies beside the path down to it", () => {
    const fixture = page(`
      <div data-name="shell"><button></button></div>
      <div data-name="dialog">
        <div data-name="panel">
          <div data-name="head"></div>
          <div data-name="content"><div data-name="confirm"></div><div data-name="tabs"></div></div>
        </div>
        <div data-name="foot"></div>
      </div>
    `);
    const [shell, dialog, confirm] = ["shell", "dialog", "confirm"].map((name) => fixture.querySelector(`[data-name="${name}"]`)!);
    expect(named(inertParts(dialog, shell))).toEqual(["shell"]);
    expect(named(inertParts(confirm, dialog))).toEqual(["tabs", "head", "foot"]);
    expect(inertParts(dialog, confirm)).toEqual([]);
  });

  it("gives the focus back to the opener, else to the nearest place still there, else to what had it before", () => {
    const fixture = page(`
      <ul data-name="grid"><li data-name="card"><button data-name="more">…</button></li><li><button data-name="other">…</button></li></ul>
      <button data-name="sidebar">Worlds</button>
      <div data-name="menu"><button data-name="delete">Delete</button></div>
    `);
    const find = (name: string) => fixture.querySelector<HTMLElement>(`[data-name="${name}"]`)!;
    const [more, sidebar, remove] = [find("more"), find("sidebar"), find("delete")];
    const marks = [markOf(remove), markOf(more), markOf(sidebar)];
    const any = () => true;
    const wide = (element: Element) => element === document.body || element === fixture;

    expect(returnTarget(marks, any, wide)).toBe(remove);
    // The menu closed (its entry opened the dialog): the button that opened the menu.
    find("menu").remove();
    expect(returnTarget(marks, any, wide)).toBe(more);
    // The world was deleted with its card: the next place in the grid that still stands.
    find("card").remove();
    expect(returnTarget(marks, any, wide)?.getAttribute("data-name")).toBe("other");
    // Nothing of the grid is left: the page as a whole is too wide a place, so what came before.
    find("grid").remove();
    expect(returnTarget(marks, any, wide)).toBe(sidebar);
    // Under another layer still open: nowhere here.
    expect(returnTarget(marks, () => false, wide)).toBeNull();
  });
});

describe("the layer stack", () => {
  const stack = () => layerStack(document);

  function layer(name: string, controls: string): HTMLElement {
    const element = page(`<div data-name="${name}">${controls}</div>`).firstElementChild as HTMLElement;
    return element;
  }

  it("takes the focus in, keeps Tab inside, makes the page inert and gives the focus back", () => {
    const shell = page(`<button data-name="minimise"></button><button data-name="opener"></button>`);
    const leaveBase = stack().addBase(shell);
    (shell.querySelector('[data-name="opener"]') as HTMLElement).focus();
    const place = stack().remember();
    const dialog = layer("dialog", `<button data-name="close"></button><input data-name="field"><button data-name="ok"></button>`);
    const close = stack().open(dialog, "dialog", place);

    expect(active()).toBe("field");
    expect(shell.hasAttribute("inert")).toBe(true);
    (dialog.querySelector('[data-name="ok"]') as HTMLElement).focus();
    tab();
    expect(active()).toBe("close");
    tab(true);
    expect(active()).toBe("ok");
    // Focus lost to the page (a press on the backdrop): Tab comes back in, at either end.
    act(() => (document.activeElement as HTMLElement).blur());
    tab(true);
    expect(active()).toBe("ok");

    act(close);
    expect(shell.hasAttribute("inert")).toBe(false);
    expect(active()).toBe("opener");
    leaveBase();
  });

  it("lands on the main region's first stop after a layer that nothing opened", () => {
    const shell = page(`<header><button data-name="minimise"></button></header><main><button data-name="play"></button></main>`);
    const leaveBase = stack().addBase(shell);
    // Drawn at start-up: nothing had the focus.
    const close = stack().open(layer("changelog", `<button data-name="done"></button>`), "top", stack().remember());
    expect(active()).toBe("done");
    act(close);
    expect(active()).toBe("play");
    leaveBase();
  });

  it("stacks layers: the one above makes the one below inert, and closing returns to the one below", () => {
    const first = layer("about", `<button data-name="changelog"></button>`);
    const closeFirst = stack().open(first, "top", stack().remember());
    expect(active()).toBe("changelog");
    const second = layer("notes", `<button data-name="done"></button>`);
    const closeSecond = stack().open(second, "top", stack().remember());
    expect(active()).toBe("done");
    expect(first.hasAttribute("inert")).toBe(true);

    act(closeSecond);
    expect(first.hasAttribute("inert")).toBe(false);
    expect(active()).toBe("changelog");
    act(closeFirst);
  });

  it("leaves a layer opened under the top one without the focus until the top one closes", () => {
    const opener = page(`<button data-name="opener"></button>`).firstElementChild as HTMLElement;
    opener.focus();
    const palette = layer("palette", `<input data-name="search">`);
    const closePalette = stack().open(palette, "palette", stack().remember());
    expect(active()).toBe("search");
    // The palette's command opens a dialog while the palette still plays its exit.
    const dialog = layer("dialog", `<button data-name="close"></button>`);
    const closeDialog = stack().open(dialog, "dialog", stack().remember());
    expect(active()).toBe("search");
    expect(dialog.hasAttribute("inert")).toBe(true);

    act(closePalette);
    palette.remove();
    expect(active()).toBe("close");
    // The dialog was opened from the palette, which is gone: it goes back to the palette's opener.
    act(closeDialog);
    expect(active()).toBe("opener");
  });

  it("gives the focus to the first control of a layer whose content comes after it opened", async () => {
    const opener = page(`<button data-name="play"></button>`).firstElementChild as HTMLElement;
    const leaveBase = stack().addBase(opener.parentElement!);
    opener.focus();
    const dialog = layer("flavors", `<p>Checking for optional content…</p>`);
    const close = stack().open(dialog, "dialog", stack().remember());
    // The opener went inert with the page: the focus is nowhere until the choices arrive.
    act(() => opener.blur());
    dialog.insertAdjacentHTML("beforeend", `<button data-name="back"></button><input type="radio" name="shader" data-name="iris">`);
    await act(() => Promise.resolve());
    expect(active()).toBe("back");
    act(close);
    expect(active()).toBe("play");
    leaveBase();
  });

  it("passes a closing layer's opener on to a layer opened from it that outlives it", () => {
    const opener = page(`<button data-name="opener"></button>`).firstElementChild as HTMLElement;
    opener.focus();
    const outer = layer("export", `<button data-name="back"></button><button data-name="next"></button><button data-name="cancel"></button>`);
    const closeOuter = stack().open(outer, "dialog", stack().remember());
    // Long enough in the dialog that what had the focus before it is no longer remembered.
    const controls = [...outer.querySelectorAll("button")];
    for (let step = 0; step < 8; step++) act(() => controls[step % controls.length].focus());
    const inner = layer("confirm", `<button data-name="discard"></button>`);
    const closeInner = stack().open(inner, "top", stack().remember());
    // Both leave in one go, the outer one first (as a parent's clean-up runs before its child's).
    act(closeOuter);
    outer.remove();
    act(closeInner);
    expect(active()).toBe("opener");
  });
});

describe("the frame dialog as a focus layer", () => {
  function Page() {
    const base = useFocusBase();
    const [open, setOpen] = useState(false);
    return (
      <>
        <div ref={base} className="shell">
          <button type="button">Minimise</button>
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
        </div>
        {open && (
          <FrameDialog closing={false} labelledBy="title" width={400} onDismiss={() => setOpen(false)}>
            <h2 id="title">Title</h2>
            <button type="button" aria-label="Close" onClick={() => setOpen(false)} />
            <input aria-label="Name" />
          </FrameDialog>
        )}
      </>
    );
  }

  it("moves the focus to its first field, makes the page inert and gives the focus back on Escape", () => {
    render(<Page />);
    const opener = button("Open");
    act(() => opener.focus());
    click(opener);
    const dialog = document.querySelector('[role="dialog"]')!;
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement?.getAttribute("aria-label")).toBe("Name");
    expect(document.querySelector(".shell")!.hasAttribute("inert")).toBe(true);
    press("Escape");
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    expect(document.querySelector(".shell")!.hasAttribute("inert")).toBe(false);
    expect(document.activeElement).toBe(opener);
  });
});
