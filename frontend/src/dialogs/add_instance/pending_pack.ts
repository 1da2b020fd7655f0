// A chosen pack on its way to an install, and how it is handed over once its choices are made:
// a platform pack or a pack file to the root's install road, a packwiz pack created directly.
import * as api from "../../api";
import type { PackwizBranding } from "../../api";
import type { Instance } from "../../api/types";
import { failureText } from "../../api/failure_text";

/** The platform a platform pack or a pack file comes from. */
export type PackPlatform = "modrinth" | "curseforge";

export type PendingPack =
  | { kind: "modpack"; source: PackPlatform; projectId: string; versionId: string; name: string }
  | { kind: "file"; source: PackPlatform; path: string; name: string }
  | { kind: "packwiz"; url: string; name: string; unsup: boolean; publicKey: string | null; branding?: PackwizBranding };

/** A manual download that was found: the file name and where it is. */
export type ManualFile = [filename: string, path: string];

export interface PendingPackTargets {
  onInstallModpack(source: string, projectId: string, versionId: string, name: string, optional: string[], manual: ManualFile[]): void;
  onInstallModpackFile(source: string, path: string, name: string, optional: string[], manual: ManualFile[]): void;
  onCreated(instance: Instance): void;
  onError(text: string): void;
}

/**
 * Hands the pack over with the chosen ids (optional components, or the flavor choices of an unsup
 * pack) and the files fetched by hand; a packwiz pack is created directly.
 */
export async function finishPendingPack(
  pack: PendingPack,
  chosen: string[],
  manual: ManualFile[],
  targets: PendingPackTargets,
): Promise<void> {
  if (pack.kind === "modpack") {
    targets.onInstallModpack(pack.source, pack.projectId, pack.versionId, pack.name, chosen, manual);
    return;
  }
  if (pack.kind === "file") {
    targets.onInstallModpackFile(pack.source, pack.path, pack.name, chosen, manual);
    return;
  }
  try {
    const instance = pack.unsup
      ? await api.createPackwizInstance(pack.name, pack.url, [], true, chosen, pack.publicKey, pack.branding)
      : await api.createPackwizInstance(pack.name, pack.url, chosen, false, [], null, pack.branding);
    targets.onCreated(instance);
  } catch (failure) {
    targets.onError(failureText(failure));
  }
}
