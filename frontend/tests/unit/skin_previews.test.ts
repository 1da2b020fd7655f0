import { beforeEach, describe, expect, it, vi } from "vitest";
import { requestPreview } from "../../src/views/skin/previews";
import { resetViewerLog, viewerLog } from "./skin_viewer_double";

vi.mock("skinview3d", () => import("./skin_viewer_double"));

beforeEach(resetViewerLog);

describe("preset previews", () => {
  it("renders one combination at a time, once each, and reuses the pictures", async () => {
    let release!: () => void;
    viewerLog.gate = new Promise((resolve) => (release = resolve));
    const steve = { texture: "asset://s.png", model: "classic", cape: null };
    const alex = { texture: "asset://a.png", model: "slim", cape: "https://c/cape.png" };
    const asked = [steve, alex, { ...steve }, { ...alex }, steve].map(requestPreview);
    // The second render waits for the first even while the first is held open.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(viewerLog.skins).toEqual(["asset://s.png"]);
    release();
    const pictures = await Promise.all(asked);

    expect(viewerLog.made).toBe(2);
    expect(viewerLog.mostAlive).toBe(1);
    expect(viewerLog.alive).toBe(0);
    expect(pictures[0]).toEqual({ front: "asset://s.png/default||front", back: "asset://s.png/default||back" });
    expect(pictures[1].front).toBe("asset://a.png/slim|https://c/cape.png|front");
    expect(pictures[2]).toBe(pictures[0]);
    expect(pictures[3]).toBe(pictures[1]);
    // A finished combination asked again later renders nothing.
    await requestPreview({ ...steve });
    expect(viewerLog.made).toBe(2);
  });

  it("ignores a cape that fails to load", async () => {
    viewerLog.failCapes = true;
    const preview = await requestPreview({ texture: "asset://k.png", model: "classic", cape: "https://c/broken.png" });
    expect(preview.front).toBe("asset://k.png/default||front");
    expect(viewerLog.alive).toBe(0);
  });
});
