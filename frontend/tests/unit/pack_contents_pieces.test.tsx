import { act, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import {
  ExportFileTree,
  ExportModRow,
  setModMode,
  toggleAssignment,
  toggleFolder,
  toggled,
  type ContentsState,
  type ExportModEntry,
  type FileTreeNode,
  type FlatChoice,
} from "../../src/components/pack_contents";
import { click, mount, unmountAll } from "./widgets_render";

afterEach(unmountAll);

const node = (rel_path: string, children?: FileTreeNode[]): FileTreeNode => ({
  rel_path,
  name: rel_path.split("/").pop()!,
  is_dir: children !== undefined,
  size: 2048,
  default_selected: false,
  children: children ?? [],
});

const tree = node("config", [
  node("config/a.toml"),
  node("config/mods", [node("config/mods/deep", [node("config/mods/deep/Target.json")])]),
  node("config/other", [node("config/other/x.txt")]),
]);

function Tree({ query = "", start = [] as string[] }) {
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set(start));
  return (
    <ExportFileTree
      node={tree}
      depth={0}
      query={query}
      selected={selected}
      onToggleFile={(path) => setSelected((held) => toggled(held, path))}
      onToggleDir={(folder) => setSelected((held) => toggleFolder(held, folder))}
    />
  );
}

const names = () => [...document.querySelectorAll(".tree-name")].map((element) => element.textContent);
const folderBox = (name: string) => document.querySelector<HTMLElement>(`.tree-box[aria-label="${name}"]`)!;

describe("ExportFileTree", () => {
  it("a search for a deep file opens the folders on the way and hides folders without a match", () => {
    mount(<Tree query="target" />);
    expect(names()).toEqual(["config", "mods", "deep", "Target.json"]);
  });

  it("starts folded; a press on the row opens the folder", () => {
    mount(<Tree />);
    expect(names()).toEqual(["config"]);
    click(document.querySelector(".tree-open")!);
    expect(names()).toEqual(["config", "a.toml", "mods", "other"]);
  });

  it("a partly selected folder shows the dash; its box selects all files, then none", () => {
    mount(<Tree start={["config/a.toml"]} />);
    const state = () => folderBox("config").querySelector(".tri-box")!.getAttribute("data-state");
    expect(state()).toBe("some");
    click(folderBox("config"));
    expect(state()).toBe("all");
    click(document.querySelector(".tree-open")!);
    expect(folderBox("other").querySelector(".tri-box")!.getAttribute("data-state")).toBe("all");
    click(folderBox("config"));
    expect(state()).toBe("none");
  });
});

const mod: ExportModEntry = {
  path: "mods/sodium.jar",
  name: "Sodium",
  filename: "sodium.jar",
  category: "mods",
  side: "client",
  source: "modrinth",
  project_id: "AANobbMI",
  version_id: "v1",
  enabled: true,
};
const choices: FlatChoice[] = [
  { groupId: "g", groupName: "Renderer", choice: { id: "c1", name: "Fast", description: "", default: true } },
  { groupId: "g", groupName: "Renderer", choice: { id: "c2", name: "", description: "", default: false } },
];

/** The row over a small owner of the contents state, as the dialogs hold it. */
function Row({ unsup = true }: { unsup?: boolean }) {
  const [checked, setChecked] = useState(true);
  const [state, setState] = useState<ContentsState>({ optional: {}, groups: [], assignments: {} });
  const change = (part: Partial<ContentsState>) => setState((held) => ({ ...held, ...part }));
  return (
    <ExportModRow
      mod={mod}
      icon={null}
      checked={checked}
      optional={state.optional[mod.path] ?? null}
      supportsMeta
      unsup={unsup}
      choices={choices}
      assigned={state.assignments[mod.path] ?? []}
      onToggle={() => setChecked((was) => !was)}
      onToggleOptional={() => undefined}
      onSetMode={(mode) => change(setModMode(state, mod.path, mode))}
      onToggleAssign={(id) => change(toggleAssignment(state, mod.path, id))}
      onSetDefault={() => undefined}
      onSetDesc={() => undefined}
    />
  );
}

const buttonNamed = (text: string) =>
  [...document.querySelectorAll<HTMLButtonElement>("button")].find((entry) => entry.textContent?.trim() === text)!;
const shownMode = () => document.querySelector(".export-mod")!.getAttribute("data-mode");

describe("ExportModRow", () => {
  it("Flavor shows the choices, counts the assigned ones, and survives excluding and including the mod", () => {
    mount(<Row />);
    click(buttonNamed("Flavor"));
    expect(shownMode()).toBe("flavor");
    expect(document.body.textContent).toContain("(unnamed)");
    click(buttonNamed("Fast"));
    expect(buttonNamed("Flavor · 1")).toBeTruthy();

    click(document.querySelector(".export-mod-main")!);
    expect(document.querySelector(".export-mod-modes")).toBeNull();
    click(document.querySelector(".export-mod-main")!);
    expect(buttonNamed("Flavor · 1")).toBeTruthy();

    click(buttonNamed("Optional"));
    expect(shownMode()).toBe("optional");
    expect(document.body.textContent).toContain("On by default");
    click(buttonNamed("Always"));
    expect(shownMode()).toBe("always");
  });

  it("a failed icon falls back to the category icon", () => {
    const { container } = mount(
      <ExportModRow
        mod={mod}
        icon="https://cdn.example/icon.png"
        checked={false}
        optional={null}
        supportsMeta={false}
        unsup={false}
        choices={[]}
        assigned={[]}
        onToggle={() => undefined}
        onToggleOptional={() => undefined}
        onSetMode={() => undefined}
        onToggleAssign={() => undefined}
        onSetDefault={() => undefined}
        onSetDesc={() => undefined}
      />,
    );
    const image = container.querySelector("img")!;
    act(() => {
      image.dispatchEvent(new Event("error"));
    });
    expect(container.querySelector("img")).toBeNull();
    expect(container.querySelector(".export-mod-icon svg")).not.toBeNull();
  });
});
