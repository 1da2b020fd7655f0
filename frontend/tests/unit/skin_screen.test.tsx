import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { getFaceTexture, setFaceTexture } from "../../src/api";
import { setTransport } from "../../src/ipc/channel";
import { SkinScreen } from "../../src/views/skin/skin_screen";
import { button, cleanup, click, render, settle, type } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { resetViewerLog } from "./skin_viewer_double";

vi.mock("skinview3d", () => import("./skin_viewer_double"));

const library = {
  skins: [
    { id: "s1", name: "Steve", file: "/data/skins/s1.png", model: "classic", cape_id: null },
    { id: "s2", name: "alex", file: "/data/skins/s2.png", model: "slim", cape_id: "c1" },
    { id: "s3", name: "Alex (2)", file: "/data/skins/s3.png", model: "slim", cape_id: null },
  ],
  selected: "s1",
};
const profile = {
  id: "p",
  name: "Alex",
  skin_url: "http://textures.example/skin/abc",
  model: "slim",
  capes: [{ id: "c1", name: "Migrator", url: "http://textures.example/cape/1", active: true }],
};

let accountCounter = 0;
function show(answers: Record<string, Answer> = {}, skinProfile: unknown = profile) {
  const shell = installShellDouble(wholeAnswers({
    seed_current_skin: () => library,
    skin_profile: () => skinProfile,
    create_preset: (args) => ({ id: "new", file: `/data/skins/${String(args.name)}.png` }),
    apply_saved_skin: () => null,
    ...answers,
  }));
  // A fresh account each time: the page keeps each account's data for the run.
  const accountId = `acc-${++accountCounter}`;
  render(<SkinScreen accountId={accountId} username="alex_user" />);
  return { shell, accountId };
}

const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]');
const nameInput = () => dialog()!.querySelector<HTMLInputElement>("input:not([type=file])")!;

function choose(input: HTMLInputElement, files: File[]) {
  Object.defineProperty(input, "files", { configurable: true, value: files });
  act(() => {
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
}

async function loaded() {
  for (let round = 0; round < 4; round++) await settle();
}

beforeEach(() => {
  resetViewerLog();
  vi.stubGlobal("fetch", vi.fn(async () => new Response("{}", { status: 404 })));
});

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("the skin screen", () => {
  it("asks to sign in without an account", () => {
    render(<SkinScreen accountId={null} username={null} />);
    expect(document.body.textContent).toContain("Sign in with a Microsoft account to manage skins & capes.");
  });

  it("opens the editor once per uploaded PNG, in order, the next after a cancel", async () => {
    show({}, { ...profile, skin_url: null });
    await loaded();
    vi.useFakeTimers();
    const input = document.querySelector<HTMLInputElement>('[data-testid="skin-upload-input"]')!;
    const clicked = vi.spyOn(input, "click").mockImplementation(() => undefined);
    // Without a skin address "Add skin" is the file picker.
    click(button("Add skinClick or drag & drop PNGs"));
    expect(clicked).toHaveBeenCalled();
    choose(input, [
      new File(["a"], "first.png", { type: "image/png" }),
      new File(["t"], "readme.txt", { type: "text/plain" }),
      new File(["b"], "second.PNG"),
      new File(["c"], "third.png"),
    ]);
    expect(input.value).toBe("");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(50);
    });
    const names: string[] = [];
    for (let step = 0; step < 3; step++) {
      names.push(nameInput().value);
      click(button("Cancel"));
      await act(async () => {
        await vi.advanceTimersByTimeAsync(200);
      });
    }
    expect(names).toEqual(["first", "second", "third"]);
    expect(dialog()).toBeNull();
  });

  it("ignores a drop without PNG files", async () => {
    show();
    await loaded();
    const area = document.querySelector('[data-testid="skin-library"]')!;
    const drop = new Event("drop", { bubbles: true });
    Object.defineProperty(drop, "dataTransfer", { value: { files: [new File(["t"], "notes.txt")], types: ["Files"] } });
    act(() => {
      area.dispatchEvent(drop);
    });
    await loaded();
    expect(dialog()).toBeNull();
  });

  it("seeds Add skin from the current look with a name free of case clashes", async () => {
    const { shell, accountId } = show();
    await loaded();
    click(button("Add skinClick or drag & drop PNGs"));
    expect(nameInput().value).toBe("Alex (3)");
    // The name clashes regardless of case, which disables saving.
    type(nameInput(), "steve");
    expect(dialog()!.textContent).toContain("That name is already used");
    expect(button("Save").disabled).toBe(true);
    type(nameInput(), "  Night ");
    click(button("Save"));
    await loaded();
    expect(shell.argsOf("create_preset")).toEqual([
      { accountId, name: "Night", model: "classic", capeId: null, data: null, url: profile.skin_url },
    ]);
  });

  it("offers Re-apply and no delete on the selected preset, and applying refreshes the face", async () => {
    const { shell, accountId } = show();
    await loaded();
    const cards = [...document.querySelectorAll('[data-testid="skin-preset"]')];
    expect(cards.map((card) => card.querySelector('[title="Delete preset"]') !== null)).toEqual([false, true, true]);
    expect(cards[0].textContent).toContain("Re-apply");
    setFaceTexture(accountId, "https://old");
    const apply = [...cards[1].querySelectorAll("button")].find((candidate) => candidate.textContent === "Apply")!;
    click(apply);
    await loaded();
    expect(shell.argsOf("apply_saved_skin")).toEqual([{ accountId, skinId: "s2" }]);
    expect(getFaceTexture(accountId)).toMatch(/s2\.png\?v=\d+$/);
  });

  it("saving the selected preset in the editor reads Save & Apply and applies it", async () => {
    const { shell, accountId } = show({
      update_preset: () => ({ id: "s1", file: "/data/skins/s1.png" }),
    });
    await loaded();
    click(document.querySelector('[data-testid="skin-preset"]')!);
    expect(dialog()!.textContent).toContain("This skin is selected - saving applies it.");
    click(button("Save & Apply"));
    await loaded();
    expect(shell.commands().filter((cmd) => cmd === "update_preset" || cmd === "apply_saved_skin")).toEqual([
      "update_preset",
      "apply_saved_skin",
    ]);
    expect(shell.argsOf("update_preset")[0]).toMatchObject({ accountId, skinId: "s1", name: "Steve", data: null });
  });

  it("makes a preset from a default skin: fetched bytes for a path, the address for a web texture", async () => {
    const sections = {
      sections: [
        {
          header: "Default skins",
          skins: [
            { name: "Steve", texture: "/skins/steve.png" },
            { name: "Remote", texture: "HTTPS://skins.example/r.png", model: "slim" },
          ],
        },
      ],
    };
    vi.stubGlobal(
      "fetch",
      vi.fn(async (path: string) =>
        path === "/skins/blueprints.json" ? Response.json(sections) : new Response(new Uint8Array([137, 80, 78, 71])),
      ),
    );
    const { shell } = show();
    await loaded();
    vi.useFakeTimers();
    const defaults = () => [...document.querySelectorAll<HTMLElement>('[data-testid="skin-default"]')];
    expect(defaults().map((card) => card.title)).toEqual(["New preset from Steve", "New preset from Remote"]);
    for (const card of [0, 1]) {
      click(defaults()[card]);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(10);
      });
      // "Steve" is taken in the library, so the seed's name must change before saving.
      type(nameInput(), `From ${card}`);
      click(button("Save"));
      await act(async () => {
        await vi.advanceTimersByTimeAsync(200);
      });
    }
    expect(shell.argsOf("create_preset").map(({ model, data, url }) => ({ model, data, url }))).toEqual([
      { model: "classic", data: [137, 80, 78, 71], url: null },
      { model: "slim", data: null, url: "HTTPS://skins.example/r.png" },
    ]);
  });

  it("puts a failed delete in the error box", async () => {
    show({ delete_skin: () => { throw "Can't delete the selected skin — apply another first"; } });
    await loaded();
    click(document.querySelectorAll('[title="Delete preset"]')[0]);
    await loaded();
    expect(document.querySelector('[role="alert"]')?.textContent).toBe("Can't delete the selected skin — apply another first");
  });
});
