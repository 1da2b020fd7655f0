// What the browser does to the instance: downloads in the format chosen (or through the watcher for
// the provider that needs a sign-in), conversions and removals. Each answers the error box's text.
import { downloadSchematic, removeSchematic } from "../../../api/schematics";
import { failureText } from "../../../api/failure_text";
import { isCancelled, type BrowseHit } from "../../../components/browse";
import { toast } from "../../../components/toasts";
import type { TFunction } from "../../../i18n";
import { runConversion } from "../conversion";
import { convertTargets } from "../formats";
import type { InstalledSchematic } from "../schematic_rules";
import { defaultProvider, detailFormats, downloadTargets, quickFormats, sourceOf, watchedProvider } from "./schematic_browser_rules";
import type { BrowserAction } from "./schematic_browser_state";
import type { ProviderEntry, SchematicDetail, SchematicHit } from "./browser_types";
import { runSchematicTransfer } from "./schematic_transfer";

export interface BrowserActionsInput {
  instanceId: string;
  providers: readonly ProviderEntry[];
  /** The provider shown, when it is offered. */
  entry: ProviderEntry | null;
  dispatch: (action: BrowserAction) => void;
  t: TFunction;
  onImported: () => void;
  pageOf: (hit: SchematicHit, webUrl?: string | null) => string | null;
}

/** What the browser fetches into the instance: a quick add from a row, or an add from a detail page. */
export function downloadActions({ instanceId, providers, entry, dispatch, t, onImported, pageOf }: BrowserActionsInput) {
  const busy = (on: boolean) => dispatch({ type: "busy", busy: on });
  const closeChoice = () => dispatch({ type: "choice", choice: null });

  /** Downloads, or hands the provider that needs a sign-in to the watcher. */
  const download = async (hit: SchematicHit, format: string, title: string, webUrl?: string | null): Promise<string | null> => {
    if (hit.source === watchedProvider) {
      dispatch({ type: "watch", watch: { id: hit.project_id, title, pageUrl: pageOf(hit, webUrl), format } });
      return null;
    }
    busy(true);
    try {
      await runSchematicTransfer(title, (operationId) => downloadSchematic(instanceId, hit.source, hit.project_id, format, operationId), t);
      toast(t("schematics.imported"), "success");
      onImported();
      return null;
    } catch (failure) {
      if (isCancelled(failure)) return null;
      toast(t("schematics.downloadFailed"), "error");
      return failureText(failure);
    } finally {
      busy(false);
    }
  };

  /** One format downloads at once; otherwise the user chooses. Resolves once the download ended or the choice was dismissed. */
  const add = (hit: SchematicHit, served: string[], native: string[], title: string, webUrl?: string | null) => {
    const source = sourceOf(providers, hit, entry);
    const targets = downloadTargets(source, served);
    if (targets.length === 1) return download(hit, targets[0], title, webUrl);
    return new Promise<string | null>((resolve) => {
      const choice = {
        title,
        formats: targets,
        nativeFormats: native,
        recommended: source?.recommended_format ?? null,
        provider: hit.source,
        mode: "download" as const,
        onChoose: (format: string) => {
          closeChoice();
          void download(hit, format, title, webUrl).then(resolve);
        },
        onClose: () => {
          closeChoice();
          resolve(null);
        },
      };
      dispatch({ type: "choice", choice });
    });
  };

  const quickAdd = async (found: BrowseHit): Promise<false> => {
    const hit = found as SchematicHit;
    const { served, native } = quickFormats(hit, sourceOf(providers, hit, entry));
    await add(hit, served, native, hit.project_id);
    // The installed mark follows the reloaded list, never the quick action itself.
    return false;
  };

  const addFromDetail = (hit: SchematicHit) => (loaded: SchematicDetail | null) => {
    const { served, native } = detailFormats(hit, loaded, sourceOf(providers, hit, entry));
    return add(hit, served, native, loaded?.title || hit.title, loaded?.web_url);
  };

  return { quickAdd, addFromDetail };
}

/** What the browser does to an installed schematic: convert it to another format, or remove it. */
export function installedActions({ instanceId, dispatch, t, onImported }: Omit<BrowserActionsInput, "providers" | "entry" | "pageOf">) {
  const busy = (on: boolean) => dispatch({ type: "busy", busy: on });
  const closeChoice = () => dispatch({ type: "choice", choice: null });

  const convert = (row: InstalledSchematic, title: string) =>
    new Promise<string | null>((resolve) => {
      const choice = {
        title,
        formats: convertTargets(row.format),
        nativeFormats: [],
        provider: row.source ?? defaultProvider,
        mode: "convert" as const,
        onChoose: (format: string) => {
          closeChoice();
          busy(true);
          void runConversion({ instanceId, path: row.path, title, format }, t)
            .then((outcome) => {
              if (outcome.kind === "converted") onImported();
              resolve(outcome.kind === "failed" ? outcome.message : null);
            })
            .finally(() => busy(false));
        },
        onClose: () => {
          closeChoice();
          resolve(null);
        },
      };
      dispatch({ type: "choice", choice });
    });

  const uninstall = async (row: InstalledSchematic): Promise<string | null> => {
    busy(true);
    try {
      await removeSchematic(instanceId, row.path);
      toast(t("schematics.removed", { name: row.title }), "success");
      onImported();
      return null;
    } catch (failure) {
      return failureText(failure);
    } finally {
      busy(false);
    }
  };

  return { convert, uninstall };
}
