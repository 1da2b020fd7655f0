// "Add Schematics": the providers the instance allows, their home lists, the filtered endless
// search, a schematic's page, and the download in the format the instance uses, converting when
// needed. The provider that only serves signed-in users goes through the download watcher.
import { useId } from "react";
import { openExternal } from "../../../api/shell";
import type { Instance, LauncherSettings, SchematicsStatus } from "../../../api/types";
import { buildSettings } from "../../../build_settings";
import { BrowseHitRow, type BrowseHit } from "../../../components/browse";
import { FrameDialog } from "../../../components/frame_dialog";
import { toast } from "../../../components/toasts";
import { useDelayedClose } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import { useLightTheme } from "../../content/add_content/use_light_theme";
import { FileTypeDialog } from "../file_type_dialog";
import { providerAccentStyle } from "../providers";
import type { InstalledSchematic } from "../schematic_rules";
import type { RequiredModRef } from "../required_mod";
import { useRequiredMod } from "../use_required_mod";
import { downloadActions, installedActions } from "./browser_actions";
import { BrowserHead } from "./browser_head";
import { browserHome } from "./browser_home";
import { BrowserSearch } from "./browser_search";
import { installedCopy, providerPageUrl, shownCopy, watchedProvider, type ProviderSites } from "./schematic_browser_rules";
import type { SchematicHit } from "./browser_types";
import { DownloadWatcherDialog } from "./download_watcher";
import { SchematicDetailView } from "./schematic_detail";
import { onBrowserEscape, useSchematicBrowser } from "./use_schematic_browser";
import "./schematic_browser.css";

export interface SchematicBrowserProps {
  instance: Instance;
  /** The `schematics_status` answer the schematics page holds. */
  support: SchematicsStatus;
  onClose(): void;
  /** Something was added, converted or removed: the page reloads its list. */
  onImported(): void;
  onSaveSettings(partial: Partial<LauncherSettings>): void;
  settings?: LauncherSettings | null;
  /** The instance's schematics, for the installed marks and the installed copy of a detail. */
  installed?: readonly InstalledSchematic[];
  /** Opens on this installed schematic's page alone. */
  initial?: InstalledSchematic | null;
  /** The add-content browser opened for a required mod is on screen: Escape is left to it. */
  suspended?: boolean;
  /** Opens a required mod in the add-content browser; without it the browser opens it itself. */
  onOpenRequiredMod?: (mod: RequiredModRef) => Promise<void>;
}

const sites: ProviderSites = {
  createmod: buildSettings.createmodSite,
  "minecraft-schematics": buildSettings.minecraftSchematicsSite,
  abfielder: buildSettings.abfielderSite,
};

export function SchematicBrowser({
  instance,
  support,
  onClose,
  onImported,
  onSaveSettings,
  installed = [],
  initial = null,
  suspended = false,
  onOpenRequiredMod,
}: SchematicBrowserProps) {
  const t = useT();
  const titleId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const instanceId = instance.id;
  const ownRequiredMod = useRequiredMod(instanceId);
  const browser = useSchematicBrowser({ support, initial });
  const { state, dispatch, single, filters } = browser;
  const { providers, provider, detail, choice, watch } = state;
  const openRequiredMod = onOpenRequiredMod ?? ownRequiredMod.open;
  const entry = providers.find((candidate) => candidate.id === provider) ?? null;
  const accentStyle = providerAccentStyle(detail?.source ?? provider, light);
  const pageOf = (hit: SchematicHit, webUrl?: string | null) => providerPageUrl(hit.source, hit.project_id, webUrl ?? hit.slug, sites);
  const actions = { ...downloadActions({ instanceId, providers, entry, dispatch, t, onImported, pageOf }), ...installedActions({ instanceId, dispatch, t, onImported }) };
  const openDetail = (hit: SchematicHit | null) => dispatch({ type: "detail", detail: hit });
  const closeWatcher = () => dispatch({ type: "watch", watch: null });
  const back = single ? close : () => openDetail(null);
  const onEscape = () =>
    onBrowserEscape({ suspended: suspended || ownRequiredMod.suspended, single, state, closeWatcher, back: () => openDetail(null), close });

  const row = (hit: BrowseHit, open: () => void) => (
    <BrowseHitRow
      hit={hit}
      installed={installedCopy(installed, provider, hit.project_id) !== undefined}
      onOpen={open}
      onQuickInstall={actions.quickAdd}
      quickInstallMode={provider === watchedProvider ? "external" : "download"}
      quickInstallTitle={provider === watchedProvider ? t("schematics.continueOnSite") : t("schematics.download")}
    />
  );
  const above = browserHome({ provider, homeMode: browser.homeMode, home: state.home, row, onOpen: openDetail }, t);
  const wide = !single && filters.sidebarOpen;

  return (
    <FrameDialog
      closing={closing}
      onDismiss={close}
      onEscape={onEscape}
      labelledBy={titleId}
      width={wide ? "min(1080px, 96vw)" : "min(820px, 96vw)"}
    >
      <div className="schematic-browser" style={accentStyle} data-source={detail?.source ?? provider}>
        <BrowserHead
          titleId={titleId}
          detail={detail}
          providers={providers}
          provider={provider}
          onBack={back}
          onProvider={browser.switchProvider}
          onClose={close}
        />
        <div className="schematic-browser-body">
          {!single && (
            <BrowserSearch browser={browser} row={row} above={above} accentStyle={accentStyle} onOpen={openDetail} />
          )}
          {detail !== null && (
            <SchematicDetailView
              key={`${detail.source}:${detail.project_id}`}
              hit={detail}
              installed={shownCopy(detail, single, initial, installed)}
              pageUrl={pageOf(detail)}
              busy={state.busy}
              accentStyle={accentStyle}
              onAdd={actions.addFromDetail(detail)}
              onUninstall={actions.uninstall}
              onConvert={actions.convert}
              onOpenPage={() => {
                const url = pageOf(detail);
                if (url) void openExternal(url).catch((failure: unknown) => toast(failureText(failure), "error"));
              }}
              onRequiredMod={openRequiredMod}
            />
          )}
        </div>
      </div>
      {choice && <FileTypeDialog {...choice} />}
      {watch && (
        <DownloadWatcherDialog
          instanceId={instanceId}
          target={watch}
          onClose={closeWatcher}
          onImported={onImported}
          onSaveSettings={onSaveSettings}
        />
      )}
      {ownRequiredMod.element}
    </FrameDialog>
  );
}
