import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { InstanceRail, type InstanceRailProps } from "../../src/chrome/instance_rail";
import { InstanceCard, type InstanceCardProps } from "../../src/views/instances/instance_card";
import { InstanceImage } from "../../src/views/instances/instance_image";
import { InstancesScreen, type InstancesScreenProps } from "../../src/views/instances/instances_screen";
import type { InstanceFolder } from "../../src/views/instances/sections";
import { button, cleanup, click, press, render, settle, type } from "./frame_render";
import { installShellDouble } from "./shell_double";
import { instanceOf } from "./records";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  localStorage.clear();
});

const inst = (id: string, change: Partial<Instance> = {}): Instance => instanceOf({
  id,
  name: id,
  loader: "fabric",
  minecraft_version: "1.21.1",
  ...change,
});

function fire(element: Element, type: string, init: MouseEventInit = {}) {
  act(() => {
    element.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, ...init }));
  });
}

describe("InstanceImage and the image cache", () => {
  it("sends a loaded value to cache_images once, and asks cached_image after a failed load", async () => {
    const shell = installShellDouble({ cache_images: () => null, cached_image: () => "/data/image-cache/ab.png" });
    const value = "https://example.org/once.png";
    const { container } = render(
      <>
        <InstanceImage value={value} src={value} />
        <InstanceImage value={value} src={value} />
        <InstanceImage value="https://example.org/broken.png" src="https://example.org/broken.png" />
      </>,
    );
    const [first, second, broken] = [...container.querySelectorAll("img")];
    fire(first, "load");
    fire(second, "load");
    fire(broken, "error");
    await settle();
    expect(shell.argsOf("cache_images")).toEqual([{ values: [value] }]);
    expect(shell.argsOf("cached_image")).toEqual([{ value: "https://example.org/broken.png" }]);
    expect(container.querySelectorAll("img")[2].getAttribute("src")).toMatch(/^asset:\/\/.*image-cache/);
  });

  it("asks nothing for built-in glyphs or data addresses", async () => {
    const shell = installShellDouble({});
    const { container } = render(<InstanceImage value="data:image/png;base64,AA" src="data:image/png;base64,AA" />);
    fire(container.querySelector("img")!, "error");
    await settle();
    expect(shell.requests).toEqual([]);
  });
});

function cardProps(change: Partial<InstanceCardProps> = {}): InstanceCardProps {
  return {
    instance: inst("Skyblock"),
    folders: [],
    selected: false,
    running: false,
    updating: false,
    installing: false,
    onSelect: vi.fn(),
    onSettings: vi.fn(),
    onStar: vi.fn(),
    onAssign: vi.fn(),
    onNewFolder: vi.fn(),
    onRename: vi.fn(),
    ...change,
  };
}

describe("InstanceCard", () => {
  const name = () => document.querySelector<HTMLButtonElement>(".lx-card-name")!;
  const renameField = () => document.querySelector<HTMLInputElement>(".lx-card-rename");

  it("selects after 220 ms on a click of the name; a double-click renames without selecting", () => {
    vi.useFakeTimers();
    const props = cardProps();
    render(<InstanceCard {...props} />);
    fire(name(), "click");
    act(() => void vi.advanceTimersByTime(219));
    expect(props.onSelect).not.toHaveBeenCalled();
    act(() => void vi.advanceTimersByTime(1));
    expect(props.onSelect).toHaveBeenCalledTimes(1);

    fire(name(), "click");
    fire(name(), "click");
    fire(name(), "dblclick");
    act(() => void vi.advanceTimersByTime(500));
    expect(props.onSelect).toHaveBeenCalledTimes(1);
    expect(renameField()).not.toBeNull();
  });

  it("a featured card's name selects at once and never renames", () => {
    const props = cardProps({ instance: inst("Event", { featured: true }) });
    render(<InstanceCard {...props} />);
    fire(name(), "click");
    fire(name(), "dblclick");
    expect(props.onSelect).toHaveBeenCalledTimes(1);
    expect(renameField()).toBeNull();
    expect(name().title).toBe("Event");
  });

  it.each([
    ["an empty text", "   ", "Enter", null],
    ["the same name", "Skyblock", "Enter", null],
    ["Escape", "Other", "Escape", null],
    ["a new name, trimmed", "  Sky 2 ", "Enter", "Sky 2"],
  ])("renaming to %s", (_case, text, key, saved) => {
    const props = cardProps();
    render(<InstanceCard {...props} />);
    fire(name(), "dblclick");
    type(renameField()!, text);
    press(key, renameField()!);
    expect(renameField()).toBeNull();
    if (saved === null) expect(props.onRename).not.toHaveBeenCalled();
    else expect(props.onRename).toHaveBeenCalledWith(saved);
  });

  it("the menu offers no rename, pin, move or delete for a featured card, and closes on Escape", () => {
    render(<InstanceCard {...cardProps({ instance: inst("Event", { featured: true }), onPlay: vi.fn(), onDelete: vi.fn() })} />);
    fire(document.querySelector(".lx-card")!, "contextmenu", { clientX: 10, clientY: 10 });
    const labels = [...document.querySelectorAll(".lx-card-menu-entry")].map((entry) => entry.textContent);
    expect(labels).toEqual(["Play", "Select", "Instance settings", "Open folder"]);
    press("Escape");
    expect(document.querySelector(".lx-card-menu")).toBeNull();
  });

  it("deleting asks first; the menu entry acts without selecting the card", () => {
    const props = cardProps({ onDelete: vi.fn(), folders: [{ id: "f1", name: "Hard", color: null, collapsed: false }] });
    render(<InstanceCard {...props} />);
    fire(document.querySelector(".lx-card")!, "contextmenu", { clientX: 10, clientY: 10 });
    click(button("Hard"));
    expect(props.onAssign).toHaveBeenCalledWith("f1");
    fire(document.querySelector(".lx-card")!, "contextmenu", { clientX: 10, clientY: 10 });
    click(button("Delete"));
    expect(document.body.textContent).toContain('This permanently deletes "Skyblock"');
    click(button("Delete"));
    expect(props.onDelete).toHaveBeenCalledTimes(1);
    expect(props.onSelect).not.toHaveBeenCalled();
  });
});

function screenProps(change: Partial<InstancesScreenProps> = {}): InstancesScreenProps {
  return {
    instances: [],
    folders: [],
    selectedId: null,
    runningIds: new Set(),
    maintainingIds: new Set(),
    workingIds: new Set(),
    installingId: null,
    onSelect: vi.fn(),
    onOpenSettings: vi.fn(),
    onStar: vi.fn(),
    onAdd: vi.fn(),
    onSaveFolders: vi.fn(),
    onSaveInstance: vi.fn(),
    onPlay: vi.fn(),
    onDelete: vi.fn(),
    ...change,
  };
}

class FakeTransfer {
  data = new Map<string, string>();
  types: string[] = [];
  files: File[] = [];
  dropEffect = "none";
  effectAllowed = "all";
  setData(kind: string, value: string) {
    this.data.set(kind, value);
    this.types = [...this.data.keys()];
  }
  getData(kind: string) {
    return this.data.get(kind) ?? "";
  }
}

function drag(element: Element, kind: string, transfer: FakeTransfer) {
  const event = new Event(kind, { bubbles: true, cancelable: true });
  Object.defineProperty(event, "dataTransfer", { value: transfer });
  act(() => void element.dispatchEvent(event));
}

describe("InstancesScreen", () => {
  const folders: InstanceFolder[] = [{ id: "f1", name: "Hardcore", color: "#ef4444", collapsed: false }];
  const sectionOf = (title: string) =>
    [...document.querySelectorAll(".lx-section")].find((section) => section.textContent?.includes(title))!;

  beforeEach(() => installShellDouble({ cache_images: () => null }));

  it("moves a dragged card into a folder, with the drop tile only outside the section it left", () => {
    const props = screenProps({ instances: [inst("Alpha"), inst("Zed")], folders });
    render(<InstancesScreen {...props} />);
    const card = document.querySelector('[data-instance-id="Zed"]')!;
    const transfer = new FakeTransfer();
    drag(card, "dragstart", transfer);
    expect(transfer.getData("text/instance")).toBe("Zed");

    drag(sectionOf("Your instances"), "dragover", transfer);
    expect(document.querySelector(".lx-drop-tile")).toBeNull();
    drag(sectionOf("Hardcore"), "dragover", transfer);
    expect(sectionOf("Hardcore").querySelector(".lx-drop-tile")?.textContent).toBe("Drop here");
    drag(sectionOf("Hardcore"), "drop", transfer);
    expect(props.onSaveInstance).toHaveBeenCalledWith(expect.objectContaining({ id: "Zed", folder_id: "f1" }));
  });

  it("a featured card cannot be dragged, and a dropped featured id saves nothing", () => {
    const props = screenProps({ instances: [inst("Event", { featured: true })], folders });
    render(<InstancesScreen {...props} />);
    expect(document.querySelector('[data-instance-id="Event"]')!.getAttribute("draggable")).toBe("false");
    const transfer = new FakeTransfer();
    transfer.setData("text/plain", "Event");
    drag(sectionOf("Hardcore"), "drop", transfer);
    expect(props.onSaveInstance).not.toHaveBeenCalled();
  });

  it("deleting a folder under a tag filter frees its hidden instances too", () => {
    const props = screenProps({
      instances: [inst("tagged", { folder_id: "f1", tags: ["pvp"] }), inst("hidden", { folder_id: "f1" })],
      folders,
    });
    render(<InstancesScreen {...props} />);
    click(document.querySelector(".lx-tag-row .lx-chip")!);
    expect(document.querySelector('[data-instance-id="hidden"]')).toBeNull();
    click(document.querySelector(".lx-folder-menu-button")!);
    click(button("Delete folder"));
    expect(vi.mocked(props.onSaveInstance).mock.calls.map(([saved]) => [saved.id, saved.folder_id])).toEqual([
      ["tagged", null],
      ["hidden", null],
    ]);
    expect(props.onSaveFolders).toHaveBeenLastCalledWith([]);
  });

  it("keeps the compact choice in lx-instances-compact; the overlay's screen neither reads nor writes it", () => {
    render(<InstancesScreen {...screenProps({ instances: [inst("Alpha")] })} />);
    click(document.querySelectorAll(".segmented-option")[1]);
    expect(localStorage.getItem("lx-instances-compact")).toBe("1");
    expect(document.querySelector(".lx-card-compact")).not.toBeNull();
    cleanup();
    localStorage.setItem("lx-instances-compact", "0");
    render(<InstancesScreen {...screenProps({ instances: [inst("Alpha")], embedded: true })} />);
    expect(document.querySelector(".lx-card-compact")).not.toBeNull();
    expect(document.querySelector(".lx-instances-head")).toBeNull();
  });

  it("hands only the first pack file of a file drop to onImportFile", () => {
    const onImportFile = vi.fn();
    render(<InstancesScreen {...screenProps({ onImportFile })} />);
    const screen = document.querySelector(".lx-instances")!;
    const transfer = new FakeTransfer();
    transfer.types = ["Files"];
    transfer.files = [new File(["x"], "readme.txt"), new File(["x"], "pack.zip"), new File(["x"], "b.mrpack")];
    drag(screen, "dragover", transfer);
    expect(document.body.textContent).toContain("Drop to import");
    drag(screen, "drop", transfer);
    expect(onImportFile).toHaveBeenCalledTimes(1);
    expect(onImportFile.mock.calls[0][0].name).toBe("pack.zip");
    transfer.files = [new File(["x"], "readme.txt")];
    drag(screen, "drop", transfer);
    expect(onImportFile).toHaveBeenCalledTimes(1);
  });
});

describe("InstanceRail", () => {
  function railProps(change: Partial<InstanceRailProps> = {}): InstanceRailProps {
    return {
      instances: [],
      folders: [],
      featuredEnabled: true,
      recencyVersion: 0,
      selectedId: null,
      runningIds: new Set(),
      maintainingIds: new Set(),
      workingIds: new Set(),
      installingId: null,
      canPlay: true,
      onSelectInstance: vi.fn(),
      onOpenInstanceSettings: vi.fn(),
      onStarInstance: vi.fn(),
      onAddInstance: vi.fn(),
      onSaveFolders: vi.fn(),
      onSaveInstance: vi.fn(),
      onPlayInstance: vi.fn(),
      onDeleteInstance: vi.fn(),
      onStop: vi.fn(),
      onAllOpenChange: vi.fn(),
      ...change,
    };
  }

  it("shows eight before measuring, the selected one among them, and a View all for the rest", () => {
    const instances = Array.from({ length: 10 }, (_, index) => inst(`i${index}`));
    const props = railProps({ instances, selectedId: "i9" });
    render(<InstanceRail {...props} />);
    const shown = [...document.querySelectorAll(".lx-card-rail")].map((card) => card.getAttribute("data-instance-id"));
    expect(shown).toHaveLength(8);
    expect(shown[7]).toBe("i9");
    click(button("View all (2)"));
    expect(props.onAllOpenChange).toHaveBeenCalledWith(true);
  });

  it("the main button plays, stops a running selection, and says why without an account", () => {
    const props = railProps({ instances: [inst("a")], selectedId: "a", canPlay: false });
    const { rerender } = render(<InstanceRail {...props} />);
    click(button("Play"));
    expect(props.onPlayInstance).not.toHaveBeenCalled();
    expect(button("Play").title).toBe("Sign in with Microsoft to start playing.");
    rerender(<InstanceRail {...props} canPlay runningIds={new Set(["a"])} />);
    click(button("Stop"));
    expect(props.onStop).toHaveBeenCalledTimes(1);
  });

  it("an empty list shows the New instance tile", () => {
    const props = railProps();
    render(<InstanceRail {...props} />);
    click(button("New instance"));
    expect(props.onAddInstance).toHaveBeenCalledTimes(1);
  });
});
