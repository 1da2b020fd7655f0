import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { FlavorPicker, type PickerGroup } from "../../src/components/flavor_picker";
import { click, mount, unmountAll } from "./widgets_render";

afterEach(unmountAll);

const groups: PickerGroup[] = [
  {
    id: "shaders",
    name: "shaders",
    description: "Adds **shader** support",
    side: "client",
    choices: [
      { id: "shaders_on", name: "On" },
      { id: "shaders_off", name: "Off", default: true },
    ],
  },
  {
    id: "fog",
    name: "Fog",
    side: "both",
    choices: [
      { id: "fog_on", name: "On" },
      { id: "fog_off", name: "Off" },
      { id: "fog_auto", name: "Auto", description: "Follows the *biome*" },
    ],
  },
  { id: "empty", name: "Bare", choices: [] },
  { id: "map", name: "Alpha map", choices: [{ id: "journey", name: "Journey" }, { id: "xaero", name: "Xaero", default: true }] },
];

function picker(props: Partial<Parameters<typeof FlavorPicker>[0]> = {}) {
  const onConfirm = vi.fn();
  const onBack = vi.fn();
  const view = mount(<FlavorPicker title="Skyblock" groups={groups} onConfirm={onConfirm} onBack={onBack} {...props} />);
  const row = (label: string) => view.container.querySelector<HTMLElement>(`[aria-label="${label}"]`)!;
  const radio = (group: string, choice: string) => row(group).querySelector<HTMLElement>(`[role="radio"][aria-label="${choice}"]`)!;
  const confirmButton = () => view.container.querySelector<HTMLButtonElement>(".flavor-foot button")!;
  const confirm = () => {
    click(confirmButton());
    return onConfirm.mock.calls.at(-1)?.[0];
  };
  const key = (element: HTMLElement, name: string) =>
    act(() => {
      element.dispatchEvent(new KeyboardEvent("keydown", { key: name, bubbles: true, cancelable: true }));
    });
  return { ...view, row, radio, confirm, confirmButton, key, onConfirm, onBack };
}

describe("FlavorPicker", () => {
  it("shows the groups by name, a switch for _on/_off, radios with a third choice, and confirms in the given order", () => {
    const { container, row, confirm, confirmButton } = picker();
    const names = [...container.querySelectorAll(".flavor-group-name")].map((node) => node.textContent);
    expect(names).toEqual(["Alpha map", "Bare", "Fog", "shaders"]);
    expect(container.querySelector(".flavor-subtitle")!.textContent).toBe("Skyblock · 4 choices to make");
    expect(row("shaders").getAttribute("role")).toBe("checkbox");
    expect(row("shaders").getAttribute("aria-checked")).toBe("false");
    expect(row("Fog").getAttribute("role")).toBe("radiogroup");
    expect(row("Fog").querySelectorAll('[role="radio"]')).toHaveLength(3);
    // Only a named side other than "both" gets its badge.
    expect([...container.querySelectorAll(".flavor-side")].map((node) => node.textContent)).toEqual(["client"]);
    expect(confirmButton().textContent).toBe("Install");
    expect(confirm()).toEqual(["shaders_off", "fog_on", "xaero"]);
  });

  it("starts from the preset and keeps the confirm label it is given", () => {
    const { confirm, confirmButton } = picker({ preset: ["shaders_on", "journey", "unknown"], confirmLabel: "Install & play" });
    expect(confirmButton().textContent).toBe("Install & play");
    expect(confirm()).toEqual(["shaders_on", "fog_on", "journey"]);
  });

  it("switches and selects by click, Space and Enter, but not by clicks inside a description", () => {
    const { row, radio, confirm, key } = picker();
    click(row("shaders"));
    expect(row("shaders").getAttribute("aria-checked")).toBe("true");
    key(row("shaders"), " ");
    expect(row("shaders").getAttribute("aria-checked")).toBe("false");
    key(row("shaders"), "Enter");
    click(row("shaders").querySelector(".flavor-desc")!);
    expect(row("shaders").getAttribute("aria-checked")).toBe("true");

    click(radio("Fog", "Auto").querySelector(".flavor-desc")!);
    expect(radio("Fog", "Auto").getAttribute("aria-checked")).toBe("false");
    key(radio("Fog", "Auto"), "Enter");
    click(radio("Alpha map", "Journey"));
    expect(confirm()).toEqual(["shaders_on", "fog_auto", "journey"]);
  });

  it("ignores clicks and keys while busy and takes no focus", () => {
    const { row, radio, confirmButton, key, onConfirm, onBack, container } = picker({ busy: true });
    click(row("shaders"));
    key(row("shaders"), " ");
    click(radio("Alpha map", "Journey"));
    key(radio("Fog", "Auto"), "Enter");
    expect(row("shaders").getAttribute("aria-checked")).toBe("false");
    expect(radio("Alpha map", "Xaero").getAttribute("aria-checked")).toBe("true");
    expect(radio("Fog", "On").getAttribute("aria-checked")).toBe("true");
    expect([...container.querySelectorAll('[role="checkbox"], [role="radio"]')].every((node) => node.getAttribute("tabindex") === "-1")).toBe(true);
    expect(confirmButton().disabled).toBe(true);
    expect(confirmButton().querySelector(".spin")).not.toBeNull();
    const back = container.querySelector<HTMLButtonElement>('button[title="Back"]')!;
    expect(back.disabled).toBe(true);
    click(confirmButton());
    click(back);
    expect(onConfirm).not.toHaveBeenCalled();
    expect(onBack).not.toHaveBeenCalled();
  });

  it("goes back", () => {
    const { container, onBack } = picker();
    click(container.querySelector('button[title="Back"]')!);
    expect(onBack).toHaveBeenCalledTimes(1);
  });
});
