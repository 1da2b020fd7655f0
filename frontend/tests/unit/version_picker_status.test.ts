import { describe, expect, it } from "vitest";
import { capitalised, firstRelease, loaderKey, pickerStatus, type LoaderAnswer } from "../../src/components/version_picker/picker_status";

const answered = (loader: string, mc: string, count: number, failed = false): LoaderAnswer => ({ key: loaderKey(loader, mc), count, failed });

describe("pickerStatus", () => {
  it.each([
    ["vanilla without a version", "vanilla", "", false, null, "ok"],
    ["vanilla while a list loads", "vanilla", "1.21", true, null, "ok"],
    ["no game version", "fabric", "", false, null, "checking"],
    ["loading", "fabric", "1.21", true, answered("fabric", "1.21", 3), "checking"],
    ["no answer yet", "fabric", "1.21", false, null, "checking"],
    ["an answer for another version", "fabric", "1.21", false, answered("fabric", "1.20", 3), "checking"],
    ["an answer for another loader", "quilt", "1.21", false, answered("fabric", "1.21", 3), "checking"],
    ["a failed look-up", "fabric", "1.21", false, answered("fabric", "1.21", 0, true), "error"],
    ["an empty list", "fabric", "1.21", false, answered("fabric", "1.21", 0), "unavailable"],
    ["builds found", "fabric", "1.21", false, answered("fabric", "1.21", 2), "ok"],
  ] as const)("%s: %s", (_name, loader, mc, loading, answer, status) => {
    expect(pickerStatus(loader, mc, loading, answer)).toBe(status);
  });
});

describe("firstRelease", () => {
  it.each([
    ["snapshots first", [{ id: "24w14a", kind: "snapshot" }, { id: "1.20.6", kind: "release" }, { id: "1.20.5", kind: "release" }], "1.20.6"],
    ["no release", [{ id: "24w14a", kind: "snapshot" }, { id: "24w13a", kind: "snapshot" }], "24w14a"],
    ["an empty list", [], null],
  ])("%s", (_name, list, chosen) => {
    expect(firstRelease(list)).toBe(chosen);
  });

  it("writes a loader id with a capital first letter", () => {
    expect(capitalised("fabric")).toBe("Fabric");
  });
});
