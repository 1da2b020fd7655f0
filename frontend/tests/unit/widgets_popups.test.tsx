import { act, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { placePopup, Select, TooltipLayer } from "../../src/components/widgets";
import { FrameDialog } from "../../src/components/frame_dialog";
import { advance, click, mount, mouse, unmountAll } from "./widgets_render";

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe("placePopup", () => {
  // Margin 8, gap 4, heights 96 to 256 unless given.
  it.each([
    ["room below", 100, 130, 800, { placement: "below", top: 134, maxHeight: 256 }],
    ["little room below, less above (a tall anchor)", 100, 630, 800, { placement: "below", top: 634, maxHeight: 162 }],
    ["little room below, more above", 700, 730, 800, { placement: "above", bottom: 104, maxHeight: 256 }],
    ["equal room: stays below", 381, 411, 800, { placement: "below", top: 415, maxHeight: 256 }],
    ["almost no room anywhere: at least 96", 40, 70, 150, { placement: "below", top: 74, maxHeight: 96 }],
  ])("%s", (_, top, bottom, windowHeight, expected) => {
    expect(placePopup({ top, bottom }, undefined, undefined, windowHeight)).toEqual(expected);
  });

  it("takes its own largest height and margin", () => {
    expect(placePopup({ top: 600, bottom: 630 }, 280, 8, 800)).toMatchObject({ placement: "above", maxHeight: 280 });
    expect(placePopup({ top: 200, bottom: 530 }, 280, 20, 800)).toEqual({ placement: "below", top: 534, maxHeight: 250 });
  });
});

describe("TooltipLayer", () => {
  beforeEach(() => vi.useFakeTimers());

  function titled(title: string, top: number): HTMLElement {
    const element = document.createElement("button");
    element.title = title;
    element.append(document.createElement("span"));
    element.getBoundingClientRect = () => ({ top, bottom: top + 20, left: 100, right: 160, width: 60, height: 20, x: 100, y: top, toJSON: () => null });
    document.body.append(element);
    return element;
  }
  const tooltip = () => document.querySelector<HTMLElement>('[role="tooltip"]');

  it.each([
    ["30 px from the top: below", 30, "below", { top: "58px" }],
    ["200 px from the top: above", 200, "above", { bottom: `${window.innerHeight - 192}px` }],
  ])("places it %s, after 420 ms", (_, top, placement, edge) => {
    mount(<TooltipLayer />);
    const element = titled("Open folder", top);
    mouse("mouseover", element.firstChild!);
    expect(element.hasAttribute("title")).toBe(false);
    advance(419);
    expect(tooltip()).toBeNull();
    advance(1);
    expect(tooltip()?.textContent).toBe("Open folder");
    expect(tooltip()?.dataset.placement).toBe(placement);
    expect(tooltip()?.style.left).toBe("130px");
    expect(tooltip()?.style).toMatchObject(edge);
  });

  it("gives the title back only when the pointer leaves; a press, scroll or key only hides the tooltip", () => {
    mount(<TooltipLayer />);
    const element = titled("Star", 200);
    mouse("mouseover", element);
    advance(420);
    // Moving within the element is no leave.
    mouse("mouseout", element, element.firstChild as Element);
    mouse("mouseover", element.firstChild!);
    expect(tooltip()).not.toBeNull();
    mouse("mouseout", element, document.body);
    expect(tooltip()).toBeNull();
    expect(element.title).toBe("Star");

    for (const hide of [() => mouse("mousedown", element), () => act(() => void document.dispatchEvent(new Event("scroll"))), () => act(() => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "a" })))]) {
      mouse("mouseover", element);
      advance(420);
      expect(tooltip()).not.toBeNull();
      hide();
      expect(tooltip()).toBeNull();
      // Still under the pointer: no title for the browser to show, and ours does not come back.
      mouse("mouseover", element.firstChild!);
      advance(1000);
      expect(tooltip()).toBeNull();
      expect(element.hasAttribute("title")).toBe(false);
      mouse("mouseout", element, document.body);
      expect(element.title).toBe("Star");
    }
  });

  it("takes off a title set again while the pointer is on the element, and gives back the newest", async () => {
    mount(<TooltipLayer />);
    const row = document.createElement("div");
    row.title = "Row";
    document.body.append(row);
    const element = titled("Disable", 200);
    row.append(element);
    mouse("mouseover", element);
    mouse("mousedown", element);
    // A click that re-renders the switch with its other title, and the row with a new one.
    element.setAttribute("title", "Enable");
    row.setAttribute("title", "Row (off)");
    await act(async () => await Promise.resolve());
    expect(element.hasAttribute("title")).toBe(false);
    expect(row.hasAttribute("title")).toBe(false);
    mouse("mouseout", element, document.body);
    expect(element.title).toBe("Enable");
    expect(row.title).toBe("Row (off)");
  });

  it("keeps quiet for the element a re-render put in the pressed one's place, until the pointer leaves", () => {
    mount(<TooltipLayer />);
    const pressed = titled("Disable", 200);
    mouse("mouseover", pressed);
    mouse("mousedown", pressed);
    const successor = titled("Enable", 200);
    pressed.replaceWith(successor);
    mouse("mouseover", successor);
    advance(1000);
    expect(tooltip()).toBeNull();
    expect(successor.hasAttribute("title")).toBe(false);
    mouse("mouseout", successor, document.body);
    expect(successor.title).toBe("Enable");
    // An element entered afresh shows its tooltip again.
    mouse("mouseover", successor);
    advance(420);
    expect(tooltip()?.textContent).toBe("Enable");
  });

  it("takes the title off an element a re-render puts under a pointer that does not move", async () => {
    mount(<TooltipLayer />);
    const pressed = titled("Disable", 200);
    mouse("mouseover", pressed);
    act(() => void document.dispatchEvent(new MouseEvent("mousemove", { clientX: 130, clientY: 210 })));
    mouse("mousedown", pressed);
    const successor = titled("Enable", 200);
    // jsdom lays nothing out: the point the pointer rests on is answered here.
    Object.defineProperty(document, "elementFromPoint", { configurable: true, value: (x: number, y: number) => (x === 130 && y === 210 ? successor : null) });
    pressed.replaceWith(successor);
    await act(async () => await Promise.resolve());
    expect(successor.hasAttribute("title")).toBe(false);
    advance(1000);
    expect(tooltip()).toBeNull();
    mouse("mouseout", successor, document.body);
    expect(successor.title).toBe("Enable");
    delete (document as { elementFromPoint?: unknown }).elementFromPoint;
  });

  it("holds the titles of the element's ancestors while it shows, so the browser shows none", () => {
    mount(<TooltipLayer />);
    const row = document.createElement("div");
    row.title = "View on Modrinth";
    document.body.append(row);
    const element = titled("Disable", 200);
    row.append(element);
    mouse("mouseover", element.firstChild!);
    advance(420);
    expect(tooltip()?.textContent).toBe("Disable");
    expect(row.hasAttribute("title")).toBe(false);
    // Off the switch onto the row: both titles come back, and the row's own tooltip follows.
    mouse("mouseout", element, row);
    expect(element.title).toBe("Disable");
    expect(row.title).toBe("View on Modrinth");
    mouse("mouseover", row);
    advance(420);
    expect(tooltip()?.textContent).toBe("View on Modrinth");
  });

  it("shows nothing for a blank title or an element gone from the page", () => {
    mount(<TooltipLayer />);
    const blank = titled("   ", 200);
    mouse("mouseover", blank);
    expect(blank.title).toBe("   ");
    const gone = titled("Gone", 200);
    mouse("mouseover", gone);
    gone.remove();
    advance(500);
    expect(tooltip()).toBeNull();
  });
});

describe("Select", () => {
  const options = [
    { value: "a", label: "Alpha" },
    { value: "b", label: "Beta" },
  ];
  const listbox = () => document.querySelector('[role="listbox"]');

  it("shows the placeholder, opens at the top level and passes the chosen value", () => {
    const onChange = vi.fn();
    const { container } = mount(<Select value={null} onChange={onChange} options={options} placeholder="Pick one" />);
    const button = container.querySelector("button")!;
    expect(button.textContent).toBe("Pick one");
    click(button);
    expect(listbox()?.parentElement?.parentElement).toBe(document.body);
    click([...document.querySelectorAll('[role="option"]')][1]);
    expect(onChange).toHaveBeenCalledWith("b");
    expect(listbox()).toBeNull();
  });

  it("closes on Escape, on the layer, and on a scroll outside the list but not inside it", () => {
    const { container } = mount(<Select value="a" onChange={() => undefined} options={options} />);
    const button = container.querySelector("button")!;
    click(button);
    expect(document.querySelector('[aria-selected="true"]')?.textContent).toBe("Alpha");
    act(() => {
      listbox()!.dispatchEvent(new Event("scroll"));
    });
    expect(listbox()).not.toBeNull();
    act(() => {
      container.dispatchEvent(new Event("scroll"));
    });
    expect(listbox()).toBeNull();

    click(button);
    act(() => {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    });
    expect(listbox()).toBeNull();

    click(button);
    click(document.querySelector(".popup-layer")!);
    expect(listbox()).toBeNull();
  });

  it("does not open when disabled", () => {
    const { container } = mount(<Select value="a" onChange={() => undefined} options={options} disabled />);
    click(container.querySelector("button")!);
    expect(listbox()).toBeNull();
  });

  describe("by keyboard, inside a dialog", () => {
    const keyed = (key: string, more: KeyboardEventInit = {}) =>
      act(() => {
        (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...more }));
      });
    const three = [...options, { value: "c", label: "Gamma" }];

    function InDialog({ onChange }: { onChange: (value: string) => void }) {
      const [value, setValue] = useState("a");
      return (
        <FrameDialog closing={false} labelledBy="title" width={400} onDismiss={() => undefined}>
          <h2 id="title">Pick</h2>
          <input aria-label="Name" />
          <Select
            value={value}
            onChange={(next) => {
              setValue(next);
              onChange(next);
            }}
            options={three}
            ariaLabel="Letter"
          />
          <button type="button">After</button>
        </FrameDialog>
      );
    }
    const selectButton = () => document.querySelector<HTMLButtonElement>('[aria-haspopup="listbox"]')!;

    it("moves the focus through the options, picks one and gives the focus back to the button", () => {
      const onChange = vi.fn();
      mount(<InDialog onChange={onChange} />);
      selectButton().focus();
      keyed("ArrowDown");
      expect(listbox()).not.toBeNull();
      // The chosen option is active first; the dialog under the list takes no focus.
      expect(document.activeElement?.textContent).toBe("Alpha");
      expect(selectButton().closest("[inert]")).not.toBeNull();
      keyed("ArrowDown");
      keyed("ArrowDown");
      expect(document.activeElement?.textContent).toBe("Gamma");
      keyed("Home");
      expect(document.activeElement?.textContent).toBe("Alpha");
      keyed("b");
      expect(document.activeElement?.textContent).toBe("Beta");
      keyed("Enter");
      expect(onChange).toHaveBeenCalledWith("b");
      expect(listbox()).toBeNull();
      expect(document.activeElement).toBe(selectButton());
      expect(selectButton().textContent).toContain("Beta");
    });

    it("Escape closes without a change and keeps the dialog; Tab and Shift+Tab close and move on", () => {
      const onChange = vi.fn();
      mount(<InDialog onChange={onChange} />);
      selectButton().focus();
      click(selectButton());
      keyed("End");
      act(() => {
        window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
      });
      expect(listbox()).toBeNull();
      expect(document.querySelector('[role="dialog"]')).not.toBeNull();
      expect(onChange).not.toHaveBeenCalled();
      expect(document.activeElement).toBe(selectButton());

      click(selectButton());
      keyed("Tab");
      expect(listbox()).toBeNull();
      expect(document.activeElement?.textContent).toBe("After");

      selectButton().focus();
      click(selectButton());
      // Shift+Tab as WebKitGTK reports it.
      keyed("Unidentified", { code: "Tab", shiftKey: true });
      expect(listbox()).toBeNull();
      expect(document.activeElement?.getAttribute("aria-label")).toBe("Name");
      expect(onChange).not.toHaveBeenCalled();
    });
  });
});
