import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { GlobalFilesScreen, type GlobalFilesScreenProps } from "../../src/views/global_files";
import { installShellDouble, wholeAnswers, type ShellDouble } from "./shell_double";
import { click, mount, typeText, unmountAll } from "./widgets_render";
import { instanceOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

type Profile = { id: string; name: string; paths: string[] };
let profiles: Profile[];
let failSave: string | null;
let shell: ShellDouble;

const tree = [
  {
    rel_path: "config",
    name: "config",
    is_dir: true,
    children: [{ rel_path: "config/a.toml", name: "a.toml", is_dir: false, children: [] }],
  },
  { rel_path: "options.txt", name: "options.txt", is_dir: false, children: [] },
];

const survival = instanceOf({ id: "i1", name: "Survival", global_files_enabled: true, global_files_profile: "default" });
const creative = instanceOf({ id: "i2", name: "Creative", global_files_enabled: false });

beforeEach(() => {
  vi.mocked(toast).mockClear();
  profiles = [{ id: "default", name: "Default", paths: ["options.txt"] }];
  failSave = null;
  shell = installShellDouble(wholeAnswers({
    global_files_config: () => ({ profiles }),
    global_files_tree: () => tree,
    save_global_files_profile: ({ profile }) => {
      if (failSave) throw failSave;
      const saved = profile as Profile;
      profiles = [...profiles.filter((entry) => entry.id !== saved.id), saved];
      return { backups: [] };
    },
    delete_global_files_profile: ({ profileId }) => {
      profiles = profiles.filter((entry) => entry.id !== profileId);
      return { backups: ["options.txt"] };
    },
    set_instance_global_files: () => ({ backups: [] }),
  }));
});

afterEach(() => {
  unmountAll();
  setTransport(null);
});

const flush = () =>
  act(async () => {
    for (let i = 0; i < 8; i++) await Promise.resolve();
  });

async function show(extra: Partial<GlobalFilesScreenProps> = {}) {
  const props: GlobalFilesScreenProps = {
    instances: [survival, creative],
    selectedInstanceId: "i1",
    onInstancesChanged: vi.fn(),
    ensureSymlinkSupport: vi.fn(async () => true),
    embedded: false,
    ...extra,
  };
  const view = mount(<GlobalFilesScreen {...props} />);
  await flush();
  return { ...view, props };
}

const button = (root: ParentNode, text: string) =>
  [...root.querySelectorAll("button")].find((entry) => entry.textContent?.trim() === text);
const box = (root: ParentNode, path: string) => root.querySelector<HTMLElement>(`[role="checkbox"][aria-label="${path}"]`)!;
const chips = (root: ParentNode) => [...root.querySelectorAll(".gf-chip")].map((chip) => chip.textContent);
const nameField = (root: ParentNode) => root.querySelector<HTMLInputElement>(".gf-editor input.text-input")!;

async function clickAndSettle(element: Element) {
  click(element);
  await flush();
}

describe("GlobalFilesScreen", () => {
  it("shows a file under a selected folder as covered, and clicking it changes nothing", async () => {
    const { container } = await show();
    expect(shell.argsOf("global_files_tree")).toEqual([{ instanceId: "i1" }]);
    click(box(container, "config"));
    click(container.querySelector('.gf-tree .tree-open[aria-expanded="false"]')!);
    const file = box(container, "config/a.toml");
    expect(file.getAttribute("aria-checked")).toBe("true");
    expect(file.title).toBe("Controlled by a selected parent folder");
    expect(container.textContent).toContain("folder link");
    click(file);
    expect(chips(container)).toEqual(["config", "options.txt"]);
    // A chip stops sharing its path.
    click(container.querySelector('[title="Stop sharing options.txt"]')!);
    expect(chips(container)).toEqual(["config"]);
  });

  it("creates two profiles named My Pack! as my-pack and my-pack-2", async () => {
    const { container, props } = await show();
    for (const expected of ["my-pack", "my-pack-2"]) {
      click(button(container, "Create profile")!);
      expect(nameField(container).value).toBe("New profile");
      typeText(nameField(container), "  My Pack! ");
      click(box(container, "options.txt"));
      await clickAndSettle(button(container, "Save and apply")!);
      expect(shell.argsOf("save_global_files_profile").at(-1)).toEqual({
        profile: { id: expected, name: "My Pack!", paths: ["options.txt"] },
        sourceInstanceId: "i1",
      });
      // The new profile is selected from the reloaded configuration.
      expect(container.querySelector(".gf-profile-current")?.textContent).toContain("My Pack!");
    }
    expect(props.onInstancesChanged).toHaveBeenCalledTimes(2);
    expect(toast).toHaveBeenCalledWith("Global files updated", "success");
  });

  it("keeps the edits after a failed save, and saves nothing when the link check refuses", async () => {
    const refuse = vi.fn(async () => false);
    const { container } = await show({ ensureSymlinkSupport: refuse });
    click(box(container, "config"));
    await clickAndSettle(button(container, "Save and apply")!);
    expect(refuse).toHaveBeenCalledTimes(1);
    expect(shell.argsOf("save_global_files_profile")).toEqual([]);

    unmountAll();
    failSave = "disk full";
    const again = await show();
    typeText(nameField(again.container), "Renamed");
    click(box(again.container, "config"));
    await clickAndSettle(button(again.container, "Save and apply")!);
    expect(toast).toHaveBeenCalledWith("disk full", "error");
    expect(nameField(again.container).value).toBe("Renamed");
    expect(chips(again.container)).toEqual(["config", "options.txt"]);
  });

  it("disables Save and apply for a blank name", async () => {
    const { container } = await show();
    typeText(nameField(container), "   ");
    expect(button(container, "Save and apply")!.hasAttribute("disabled")).toBe(true);
  });

  it("with no instances keeps Save and apply disabled and asks for an instance first", async () => {
    const { container } = await show({ instances: [], selectedInstanceId: null });
    expect(button(container, "Save and apply")!.hasAttribute("disabled")).toBe(true);
    expect(container.querySelector('button[aria-label="Copy new files from"]')?.textContent).toContain("Create an instance first");
    expect(shell.argsOf("global_files_tree")).toEqual([]);
  });

  it("offers no delete for the default profile, and deletes another after confirming", async () => {
    profiles.push({ id: "shaders", name: "Shaders", paths: [] });
    const { container, props } = await show();
    expect(container.querySelector('[aria-label="Delete profile"]')).toBeNull();
    click([...container.querySelectorAll(".gf-profile")].find((entry) => entry.textContent?.startsWith("Shaders"))!);
    click(container.querySelector('[aria-label="Delete profile"]')!);
    await clickAndSettle(button(container, "Delete profile")!);
    expect(shell.argsOf("delete_global_files_profile")).toEqual([{ profileId: "shaders" }]);
    expect(container.querySelector(".gf-profile-current")?.textContent).toContain("Default");
    expect(props.onInstancesChanged).toHaveBeenCalledTimes(1);
    expect(toast).toHaveBeenCalledWith("Global files updated; 1 replaced local item was backed up", "success");
  });

  it("turns sharing off without the link check, and on only when the check allows it", async () => {
    const ensure = vi.fn(async () => false);
    const { container, props } = await show({ ensureSymlinkSupport: ensure });
    const [onCard, offCard] = [...container.querySelectorAll(".gf-instance")];
    await clickAndSettle(button(onCard, "On")!);
    expect(ensure).not.toHaveBeenCalled();
    expect(shell.argsOf("set_instance_global_files")).toEqual([{ instanceId: "i1", enabled: false, profileId: "default" }]);
    expect(props.onInstancesChanged).toHaveBeenCalledTimes(1);

    await clickAndSettle(button(offCard, "Off")!);
    expect(ensure).toHaveBeenCalledTimes(1);
    expect(shell.argsOf("set_instance_global_files")).toHaveLength(1);
    expect(button(offCard, "Off")).toBeDefined();
  });
});
