// The skin viewer library, in its own file of the build: imported when a viewer or a preview is
// first needed (the root fetches it ahead of need while the page is idle).
export type SkinviewModule = typeof import("skinview3d");

let loading: Promise<SkinviewModule> | null = null;

export function loadSkinview(): Promise<SkinviewModule> {
  loading ??= import("skinview3d").catch((failure: unknown) => {
    // A failed fetch is tried again by the next viewer.
    loading = null;
    throw failure;
  });
  return loading;
}

/** The library's name for an arm style. */
export const viewerModel = (model: string) => (model === "slim" ? "slim" : "default");
