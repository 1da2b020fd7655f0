import { act, useState } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { PickerStatus } from "../../src/components/version_picker/picker_status";
import { VersionPicker } from "../../src/components/version_picker/version_picker";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { click, mount, typeText, unmountAll } from "./widgets_render";

// Requests wait until the test answers them, so that answers can come late or out of order.
let pending: ShellRequest[] = [];
const answer = async (cmd: string, value: unknown, which: (args: Record<string, unknown>) => boolean = () => true) => {
  const index = pending.findIndex((request) => request.cmd === cmd && which(request.args));
  if (index < 0) throw new Error(`no pending ${cmd}`);
  const [request] = pending.splice(index, 1);
  await act(async () => {
    receiveReply(request.id, typeof value !== "string", value);
    await Promise.resolve();
  });
};

const releases = [
  { id: "24w14a", kind: "snapshot" },
  { id: "1.20.6", kind: "release" },
  { id: "1.20.4", kind: "release" },
];

let statuses: PickerStatus[];
let owner: { mc: string; setMc: (mc: string) => void; setLoader: (loader: string) => void };

function Owner({ initialLoader, initialMc = "" }: { initialLoader: string; initialMc?: string }) {
  const [loader, setLoader] = useState(initialLoader);
  const [mc, setMc] = useState(initialMc);
  const [loaderVersion, setLoaderVersion] = useState("stable");
  owner = { mc, setMc, setLoader };
  return (
    <VersionPicker
      loader={loader}
      mc={mc}
      setMc={setMc}
      loaderVersion={loaderVersion}
      setLoaderVersion={setLoaderVersion}
      onStatus={(status) => statuses.push(status)}
    />
  );
}

beforeEach(() => {
  pending = [];
  statuses = [];
  setTransport((request) => pending.push(request));
});

afterEach(() => {
  unmountAll();
  setTransport(null);
});

const last = () => statuses[statuses.length - 1];

describe("VersionPicker", () => {
  it("chooses the first release when the owner has no version, then looks up the loader builds", async () => {
    mount(<Owner initialLoader="fabric" />);
    expect(statuses).toEqual(["checking"]);
    await answer("minecraft_versions", releases);
    expect(owner.mc).toBe("1.20.6");
    expect(pending.map((request) => [request.cmd, request.args])).toEqual([["loader_versions", { loader: "fabric", minecraftVersion: "1.20.6" }]]);
    await answer("loader_versions", [{ version: "0.16.9", stable: true }]);
    expect(last()).toBe("ok");
  });

  it("keeps the owner's version and ignores a loader answer for a version no longer chosen", async () => {
    mount(<Owner initialLoader="fabric" initialMc="1.20.4" />);
    await answer("minecraft_versions", releases);
    expect(owner.mc).toBe("1.20.4");
    act(() => owner.setMc("1.20.6"));
    await answer("loader_versions", [{ version: "0.15.0", stable: true }], (args) => args.minecraftVersion === "1.20.4");
    expect(last()).toBe("checking");
    await answer("loader_versions", [], (args) => args.minecraftVersion === "1.20.6");
    expect(last()).toBe("unavailable");
  });

  it("says a loader has no build, disables its list, and reports a failed look-up as error", async () => {
    const view = mount(<Owner initialLoader="fabric" initialMc="1.20.4" />);
    await answer("loader_versions", []);
    expect(view.container.textContent).toContain("Fabric has no build for Minecraft 1.20.4. Pick a different version or loader.");
    const loaderList = view.container.querySelector<HTMLButtonElement>('button[aria-label="Loader version"]');
    expect(loaderList?.disabled).toBe(true);

    act(() => owner.setLoader("quilt"));
    expect(last()).toBe("checking");
    await answer("loader_versions", "no such loader");
    expect(last()).toBe("error");
    expect(view.container.textContent).not.toContain("has no build");
  });

  it("reports ok at once for vanilla and shows no loader row", () => {
    const view = mount(<Owner initialLoader="vanilla" />);
    expect(statuses).toEqual(["ok"]);
    expect(view.container.textContent).not.toContain("Loader version");
    expect(pending.map((request) => request.cmd)).toEqual(["minecraft_versions"]);
  });

  it("sets a typed version without the spaces around it", async () => {
    const view = mount(<Owner initialLoader="vanilla" initialMc="1.20.4" />);
    const typeButton = [...view.container.querySelectorAll("button")].find((button) => button.textContent === "Type manually")!;
    click(typeButton);
    const input = view.container.querySelector<HTMLInputElement>('input[placeholder="e.g. 1.21.1"]')!;
    expect(input.value).toBe("1.20.4");
    typeText(input, "  1.21.1 ");
    expect(owner.mc).toBe("1.21.1");
  });
});
