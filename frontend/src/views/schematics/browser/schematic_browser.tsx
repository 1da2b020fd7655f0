// "Add Schematics": the providers the instance allows, their home lists, the filtered endless
// search, a schematic's page, and the download in the format the instance uses, converting when
// needed. The provider that only serves signed-in users goes through the download watcher.
import { X } from "lucide-react";
import { useCallback, useEffect, useId, useRef, useState, type ReactNode } from "react";
import { downloadSchematic, removeSchematic, schematicsHome, schematicsSearch, schematicsStatus } from "../../../api/schematics";
import { openExternal } from "../../../api/shell";
import type { Instance, LauncherSettings } from "../../../api/types";
import { buildSettings } from "../../../build_settings";
import { BrowseHitRow, BrowsePanel, isCancelled, Spinner, useBrowseFilters, type PageAnswer, type SearchHit } from "../../../components/browse";
import { FrameDialog } from "../../../components/frame_dialog";
import { toast } from "../../../components/toasts";
import { BackButton, SegmentedControl, useDelayedClose } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import { useLightTheme } from "../../content/add_content/use_light_theme";
import { runConversion } from "../conversion";
import { FileTypeDialog, type FileTypeDialogProps } from "../file_type_dialog";
import { convertTargets, targetFormats } from "../formats";
import { providerAccentStyle, providerLabel } from "../providers";
import type { InstalledSchematic } from "../schematic_rules";
import type { RequiredModRef } from "../required_mod";
import { useRequiredMod } from "../use_required_mod";
import {
  cardToHit,
  cursorKey,
  defaultProvider,
  escapeAction,
  installedCopy,
  installedToHit,
  isHomeMode,
  offeredProvider,
  pageToAsk,
  providerPageUrl,
  readProviders,
  schematicFilterCount,
  searchParams,
  watchedProvider,
  type PageCursor,
  type ProviderSites,
} from "./browser_rules";
import type { ProviderEntry, SchematicCard, SchematicDetail, SchematicHit } from "./browser_types";
import { DownloadWatcherDialog, type WatchTarget } from "./download_watcher";
import { loadSchematicFilters, SchematicFilterSidebar, schematicFilterAnswer } from "./schematic_filters";
import { SchematicDetailView } from "./schematic_detail";
import { runSchematicTransfer } from "./schematic_transfer";
import "./schematic_browser.css";

export interface SchematicBrowserProps {
  instance: Instance;
  /** The `schematics_status` answer the schematics page holds; asked again when it has no providers list. */
  support: unknown;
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

interface HomeLists {
  provider: string;
  trending: SchematicHit[];
  latest: SchematicHit[];
  highest: SchematicHit[];
  /** The lists could not be loaded: nothing turns in their place. */
  failed?: boolean;
}

const hasProviderList = (support: unknown) =>
  support !== null && typeof support === "object" && Array.isArray((support as { providers?: unknown }).providers);

const cards = (value: unknown, provider: string): SchematicHit[] =>
  Array.isArray(value)
    ? value
        .filter((card): card is SchematicCard => card !== null && typeof card === "object" && typeof (card as SchematicCard).name === "string")
        .map((card) => cardToHit(card, provider))
    : [];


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
  const initialHit = initial?.project_id ? installedToHit(initial) : null;
  const single = initialHit !== null;

  const [providers, setProviders] = useState<ProviderEntry[]>(() => readProviders(support));
  const [provider, setProvider] = useState(() => offeredProvider(initialHit?.source ?? defaultProvider, readProviders(support)));
  const [query, setQuery] = useState("");
  const [theme, setTheme] = useState("");
  const [size, setSize] = useState("");
  const [home, setHome] = useState<HomeLists | null>(null);
  const [detail, setDetail] = useState<SchematicHit | null>(initialHit);
  const [choice, setChoice] = useState<FileTypeDialogProps | null>(null);
  const [watch, setWatch] = useState<WatchTarget | null>(null);
  const [busy, setBusy] = useState(false);
  const cursor = useRef<PageCursor | null>(null);
  const ownRequiredMod = useRequiredMod(instanceId);
  const openRequiredMod = onOpenRequiredMod ?? ownRequiredMod.open;

  useEffect(() => {
    if (hasProviderList(support)) return;
    let current = true;
    // A failure leaves no tabs and the default provider.
    schematicsStatus(instanceId).then(
      (answer) => {
        if (!current) return;
        const offered = readProviders(answer);
        setProviders(offered);
        setProvider((now) => offeredProvider(now, offered));
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [instanceId, support]);

  const filters = useBrowseFilters(() => loadSchematicFilters(provider), `schematics:${provider}`);
  const filterState = { filters: filters.filters, theme, size };
  const homeMode = isHomeMode(query, filterState);
  const entry = providers.find((candidate) => candidate.id === provider) ?? null;
  const accentStyle = providerAccentStyle(detail?.source ?? provider, light);

  useEffect(() => {
    if (!homeMode || single || (home && home.provider === provider)) return;
    let current = true;
    schematicsHome(provider).then(
      (answer) => {
        if (!current) return;
        const record = (answer ?? {}) as Record<string, unknown>;
        setHome({ provider, trending: cards(record.trending, provider), latest: cards(record.latest, provider), highest: cards(record.highest, provider) });
      },
      // The search below explains a failure in its red box; the lists only step aside.
      () => {
        if (current) setHome({ provider, trending: [], latest: [], highest: [], failed: true });
      },
    );
    return () => {
      current = false;
    };
  }, [homeMode, single, home, provider]);

  const switchProvider = (next: string) => {
    if (next === provider) return;
    setProvider(next);
    setDetail(null);
    setQuery("");
    setTheme("");
    setSize("");
    setHome(null);
    cursor.current = null;
  };

  const fetchPage = useCallback(
    async (text: string, offset: number): Promise<PageAnswer> => {
      const state = { filters: filters.filters, theme, size };
      const key = cursorKey(text, state, filters.filterKey);
      const page = pageToAsk(cursor.current, key, offset === 0, isHomeMode(text, state));
      const answer = (await schematicsSearch(provider, searchParams(text, state, page))) as { items?: unknown; has_next?: unknown } | null;
      cursor.current = { key, next: page + 1 };
      return { hits: cards(answer?.items, provider), hasMore: answer?.has_next === true };
    },
    [provider, filters.filters, filters.filterKey, theme, size],
  );

  const isInstalled = (hit: SearchHit) => installedCopy(installed, provider, hit.project_id) !== undefined;
  const pageOf = (hit: SchematicHit, webUrl?: string | null) => providerPageUrl(hit.source, hit.project_id, webUrl ?? hit.slug, sites);

  /** Downloads, or hands the provider that needs a sign-in to the watcher; answers the error box's text. */
  const download = async (hit: SchematicHit, format: string, title: string, webUrl?: string | null): Promise<string | null> => {
    if (hit.source === watchedProvider) {
      setWatch({ id: hit.project_id, title, pageUrl: pageOf(hit, webUrl), format });
      return null;
    }
    setBusy(true);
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
      setBusy(false);
    }
  };

  /** One format downloads at once; otherwise the user chooses. Resolves once the download ended or the choice was dismissed. */
  const add = (hit: SchematicHit, served: string[], native: string[], title: string, webUrl?: string | null) => {
    const source = providers.find((candidate) => candidate.id === hit.source) ?? entry;
    const targets = targetFormats(source?.formats ?? [], served);
    if (targets.length === 1) return download(hit, targets[0], title, webUrl);
    return new Promise<string | null>((resolve) => {
      setChoice({
        title,
        formats: targets,
        nativeFormats: native,
        recommended: source?.recommended_format ?? null,
        provider: hit.source,
        mode: "download",
        onChoose: (format) => {
          setChoice(null);
          void download(hit, format, title, webUrl).then(resolve);
        },
        onClose: () => {
          setChoice(null);
          resolve(null);
        },
      });
    });
  };

  const quickAdd = async (found: SearchHit): Promise<false> => {
    const hit = found as SchematicHit;
    const accepted = (providers.find((candidate) => candidate.id === hit.source) ?? entry)?.formats ?? [];
    const served = hit.formats.length > 0 ? hit.formats : accepted;
    await add(hit, served, hit.formats, hit.project_id);
    // The installed mark follows the reloaded list, never the quick action itself.
    return false;
  };

  const addFromDetail = (hit: SchematicHit) => (loaded: SchematicDetail | null) => {
    const served = loaded?.formats?.length ? loaded.formats : hit.formats;
    const source = providers.find((candidate) => candidate.id === hit.source) ?? entry;
    const native = served.length > 0 ? served : (source?.native_formats ?? []);
    return add(hit, served, native, loaded?.title || hit.title, loaded?.web_url);
  };

  const convert = (row: InstalledSchematic, title: string) =>
    new Promise<string | null>((resolve) => {
      setChoice({
        title,
        formats: convertTargets(row.format),
        nativeFormats: [],
        provider: row.source ?? defaultProvider,
        mode: "convert",
        onChoose: (format) => {
          setChoice(null);
          setBusy(true);
          void runConversion({ instanceId, path: row.path, title, format }, t)
            .then((outcome) => {
              if (outcome.kind === "converted") onImported();
              resolve(outcome.kind === "failed" ? outcome.message : null);
            })
            .finally(() => setBusy(false));
        },
        onClose: () => {
          setChoice(null);
          resolve(null);
        },
      });
    });

  const uninstall = async (row: InstalledSchematic): Promise<string | null> => {
    setBusy(true);
    try {
      await removeSchematic(instanceId, row.path);
      toast(t("schematics.removed", { name: row.title }), "success");
      onImported();
      return null;
    } catch (failure) {
      return failureText(failure);
    } finally {
      setBusy(false);
    }
  };

  const back = single ? close : () => setDetail(null);
  const onEscape = () => {
    const action = escapeAction({
      suspended: suspended || ownRequiredMod.suspended,
      watcherOpen: watch !== null,
      choosingFormat: choice !== null,
      detailOpen: detail !== null,
      openedOnInitial: single,
    });
    if (action === "close-watcher") setWatch(null);
    else if (action === "cancel-choice") choice?.onClose();
    else if (action === "back") setDetail(null);
    else if (action === "close") close();
  };

  const row = (hit: SearchHit, open: () => void) => (
    <BrowseHitRow
      hit={hit}
      installed={isInstalled(hit)}
      onOpen={open}
      onQuickInstall={quickAdd}
      quickInstallMode={provider === watchedProvider ? "external" : "download"}
      quickInstallTitle={provider === watchedProvider ? t("schematics.continueOnSite") : t("schematics.download")}
    />
  );

  const notice = provider === watchedProvider && (
    <div className="schematic-notice">
      <strong>{t("schematics.minecraftAccountTitle")}</strong>
      <span>{t("schematics.minecraftBrowseWarning")}</span>
    </div>
  );
  const homeSection = (key: string, hits: SchematicHit[]): ReactNode =>
    hits.length > 0 && (
      <section key={key} className="schematic-home-section">
        <h3>{t(`schematics.${key}`)}</h3>
        {hits.map((hit) => (
          <div key={hit.project_id} className="browse-row">
            {row(hit, () => setDetail(hit))}
          </div>
        ))}
      </section>
    );
  const homeFailed = home !== null && home.provider === provider && home.failed === true;
  const homeLists = homeMode && !homeFailed && (
    <>
      {home && home.provider === provider ? (
        <>
          {homeSection("trending", home.trending)}
          {homeSection("latest", home.latest)}
          {homeSection("highest", home.highest)}
        </>
      ) : (
        <div className="browse-results-state">
          <Spinner size={20} />
        </div>
      )}
      <h3 className="schematic-more">{t("schematics.more")}</h3>
    </>
  );
  const above = (notice || homeLists) && (
    <>
      {notice}
      {homeLists}
    </>
  );

  const panelFilters = { ...filters, activeCount: schematicFilterCount(filterState) };
  const wide = !single && filters.sidebarOpen;
  const shownCopy = detail ? (single ? initial : (installedCopy(installed, detail.source, detail.project_id) ?? null)) : null;

  return (
    <FrameDialog
      closing={closing}
      onDismiss={close}
      onEscape={onEscape}
      labelledBy={titleId}
      width={wide ? "min(1080px, 96vw)" : "min(820px, 96vw)"}
    >
      <div className="schematic-browser" style={accentStyle} data-source={detail?.source ?? provider}>
        <div className="dialog-head schematic-browser-head">
          {detail !== null && <BackButton onClick={back} title={t("common.back")} />}
          <h2 id={titleId} className="dialog-title schematic-browser-title">
            {detail !== null ? detail.title : t("schematics.addSchematics")}
          </h2>
          {detail !== null ? (
            <span className="schematic-provider-badge">{providerLabel(detail.source)}</span>
          ) : (
            providers.length > 0 && (
              <SegmentedControl
                size="sm"
                value={provider}
                onChange={switchProvider}
                options={providers.map((candidate) => ({ id: candidate.id, label: candidate.label }))}
              />
            )
          )}
          <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="schematic-browser-body">
          {!single && (
            <BrowsePanel
              source={provider}
              query={query}
              onQueryChange={setQuery}
              placeholder={t("schematics.searchPlaceholder")}
              filters={panelFilters}
              fetchPage={fetchPage}
              resetKey={`${provider}:${theme}:${size}`}
              scrollKey={provider}
              renderRow={row}
              onOpen={(hit) => setDetail(hit as SchematicHit)}
              emptyText={t("schematics.noResults")}
              startText={t("schematics.empty")}
              accentStyle={accentStyle}
              sidebar={
                <SchematicFilterSidebar
                  open={filters.sidebarOpen}
                  provider={provider}
                  options={filters.options ? schematicFilterAnswer(provider) : null}
                  loading={filters.optionsLoading}
                  state={filterState}
                  onFilters={filters.setFilters}
                  onTheme={setTheme}
                  onSize={setSize}
                  accentStyle={accentStyle}
                />
              }
              above={above || undefined}
              footer={t("schematics.providerFooter")}
              hidden={detail !== null}
              autoFocus
            />
          )}
          {detail !== null && (
            <SchematicDetailView
              key={`${detail.source}:${detail.project_id}`}
              hit={detail}
              installed={shownCopy}
              pageUrl={pageOf(detail)}
              busy={busy}
              accentStyle={accentStyle}
              onAdd={addFromDetail(detail)}
              onUninstall={uninstall}
              onConvert={convert}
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
          onClose={() => setWatch(null)}
          onImported={onImported}
          onSaveSettings={onSaveSettings}
        />
      )}
      {ownRequiredMod.element}
    </FrameDialog>
  );
}
