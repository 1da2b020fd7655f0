// The content of the selected instance: mods, resource packs and shader packs in one list, with
// filters, the duplicate notice, switches, removal, versions, updates and the modpack lock.
import { useCallback, useMemo, useState } from "react";
import { openDir } from "../../api/app";
import { removeContent, setContentEnabled, updateSelectedContent } from "../../api/content";
import type { Instance } from "../../api/types";
import type { BrowseHit } from "../../components/browse";
import { toast } from "../../components/toasts";
import { Skeleton } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { AddContentBrowser } from "./add_content";
import { ContentExportDialog } from "./content_export";
import { ContentFilterBar } from "./content_filter_bar";
import { ContentHeader } from "./content_header";
import { filterContent, hitFromRow, installedMaps, projectTypeOf, tabCounts, updatableRows } from "./content_rules";
import { ContentRow } from "./content_row";
import type { ContentFilterState, InstalledContent } from "./content_types";
import { DuplicateWarning } from "./duplicate_warning";
import { duplicateGroups, duplicateSignature, readDismissed, writeDismissed } from "./duplicates";
import { UnlockDialog } from "./unlock_dialog";
import { UpdateDialog } from "./update_dialog";
import { WindowedCards, type ListGeometry } from "../instances/windowed_cards";
import { useContentList } from "./use_content_list";
import "./content_screen.css";

export interface ContentScreenProps {
  /** The selected instance; the add-content browser is opened on it. */
  instance: Instance;
  instanceId: string;
  packName: string;
  mc: string;
  loader: string;
  locked: boolean;
  /** The user hosts the pack as a share. */
  shared: boolean;
  /** The pack was installed from someone else's share. */
  sharedInstall: boolean;
  embedded: boolean;
  onContentChanged: () => void;
  onToggleLock: () => void;
}

const skeletonRows = 9;
/** A row's height until it is drawn: an item's own, with its borders. */
const rowEstimate = 56;

/** One row to a line, as far apart as the list's style sets them. */
function rowGeometry(list: HTMLElement): ListGeometry {
  return { columns: 1, gap: parseFloat(getComputedStyle(list).rowGap) || 0, estimate: rowEstimate };
}
const noRows: readonly InstalledContent[] = [];

const startFilters: ContentFilterState = { tab: "all", search: "", source: "all", status: "all", origin: "all" };

export function ContentScreen(props: ContentScreenProps) {
  const { instanceId, locked, shared, sharedInstall, embedded, onContentChanged, onToggleLock } = props;
  const t = useT();
  const list = useContentList(instanceId, locked);
  const { rows, setError, reload, change } = list;
  const [filters, setFilters] = useState(startFilters);
  const [filtersShown, setFiltersShown] = useState(false);
  const [browser, setBrowser] = useState<{ initial: BrowseHit | null } | null>(null);
  const [exportOpen, setExportOpen] = useState(false);
  const [unlockOpen, setUnlockOpen] = useState(false);
  const [updateOpen, setUpdateOpen] = useState(false);
  const [updating, setUpdating] = useState(false);

  // The dismissed signature belongs to the instance; it is read again when that changes.
  const [dismissed, setDismissed] = useState(() => ({ instanceId, signature: readDismissed(instanceId) }));
  if (dismissed.instanceId !== instanceId) setDismissed({ instanceId, signature: readDismissed(instanceId) });

  const all = rows ?? noRows;
  const shown = useMemo(() => filterContent(all, filters), [all, filters]);
  const counts = useMemo(() => tabCounts(all), [all]);
  const updatable = useMemo(() => updatableRows(all), [all]);
  const groups = useMemo(() => duplicateGroups(all), [all]);
  const signature = duplicateSignature(groups);
  const showDuplicates = groups.length > 0 && signature !== dismissed.signature;

  const drawKey = `${instanceId}|${filters.tab}|${filters.source}|${filters.status}|${filters.origin}`;
  const keys = useMemo(() => shown.map((row) => row.path), [shown]);

  const changed = useCallback(() => {
    reload();
    onContentChanged();
  }, [reload, onContentChanged]);

  const failed = useCallback(
    (failure: unknown) => {
      setError(failureText(failure));
      reload(true);
    },
    [setError, reload],
  );

  const toggle = useCallback(
    (row: InstalledContent) => {
      const enabled = !row.enabled;
      change((current) => current.map((entry) => (entry.path === row.path ? { ...entry, enabled } : entry)));
      setContentEnabled(instanceId, row.path, enabled).then(onContentChanged, failed);
    },
    [instanceId, change, onContentChanged, failed],
  );

  const remove = useCallback(
    (row: InstalledContent) => {
      change((current) => current.filter((entry) => entry.path !== row.path));
      removeContent(instanceId, row.path).then(onContentChanged, failed);
    },
    [instanceId, change, onContentChanged, failed],
  );

  const openDetail = useCallback((row: InstalledContent) => setBrowser({ initial: hitFromRow(row) }), []);
  const showError = useCallback((text: string) => setError(text), [setError]);

  const runUpdate = (keys: string[]) => {
    if (keys.length === 0) return;
    setUpdating(true);
    toast(t("mods.checkingUpdates", { count: keys.length }), "info");
    updateSelectedContent(instanceId, keys)
      .then((answer) => {
        const names = Array.isArray(answer) ? answer.map(String) : [];
        if (names.length === 0) toast(t("mods.upToDate"), "info");
        else toast(t("mods.updatedMods", { count: names.length, names: names.join(", ") }), "success");
        changed();
      })
      .catch((failure) => {
        setError(failureText(failure));
        toast(t("mods.updateFailed"), "error");
      })
      .finally(() => setUpdating(false));
  };

  const dismissDuplicates = () => {
    writeDismissed(instanceId, signature);
    setDismissed({ instanceId, signature });
  };

  const sourceFilter = filters.source;
  const maps = useMemo(() => installedMaps(all, locked), [all, locked]);

  return (
    <div className={embedded ? "content-screen embedded" : "content-screen"}>
      <ContentHeader
        embedded={embedded}
        count={rows ? rows.length : null}
        locked={locked}
        shared={shared}
        sharedInstall={sharedInstall}
        loading={list.loading}
        updating={updating}
        canUpdate={updatable.length > 0}
        onLock={() => (locked ? setUnlockOpen(true) : onToggleLock())}
        onUpdateAll={() => setUpdateOpen(true)}
        onAdd={() => setBrowser({ initial: null })}
        onExport={() => setExportOpen(true)}
        onFolder={() => openDir(instanceId, "mods").catch((failure) => setError(failureText(failure)))}
        onRefresh={() => changed()}
      />
      <ContentFilterBar
        filters={filters}
        counts={counts}
        filtersShown={filtersShown}
        onChange={(next) => setFilters((current) => ({ ...current, ...next }))}
        onToggleFilters={() => setFiltersShown((now) => !now)}
      />
      {showDuplicates && <DuplicateWarning groups={groups} onDismiss={dismissDuplicates} />}
      {list.error && (
        <div className="content-error" role="alert">
          {list.error}
        </div>
      )}
      {rows === null ? (
        list.loading && (
          <div className="content-skeletons" aria-hidden="true">
            {Array.from({ length: skeletonRows }, (_, index) => (
              <Skeleton key={index} className="content-skeleton" />
            ))}
          </div>
        )
      ) : shown.length === 0 ? (
        <p className="content-empty text-muted">{t(all.length === 0 ? "mods.emptyInstall" : "mods.emptySearch")}</p>
      ) : (
        <WindowedCards
          key={drawKey}
          list="ul"
          className="content-list fade-in"
          layout="compact"
          keys={keys}
          geometry={rowGeometry}
          renderItem={(index) => (
            <ContentRow
              key={shown[index].path}
              instanceId={instanceId}
              row={shown[index]}
              locked={locked}
              shared={shared}
              onToggle={toggle}
              onRemove={remove}
              onOpen={openDetail}
              onVersionInstalled={changed}
              onError={showError}
            />
          )}
        />
      )}

      {browser && (
        <AddContentBrowser
          instance={props.instance}
          initialType={projectTypeOf(filters.tab)}
          installed={maps}
          onClose={() => setBrowser(null)}
          onContentChanged={changed}
          initial={browser.initial}
          initialSource={sourceFilter === "modrinth" || sourceFilter === "curseforge" ? sourceFilter : null}
          onUnlock={
            locked
              ? () => {
                  setBrowser(null);
                  setUnlockOpen(true);
                }
              : undefined
          }
        />
      )}
      {exportOpen && rows && (
        <ContentExportDialog
          // The dialog names a blank pack "Content" itself, as its documents are English.
          packName={props.packName.trim()}
          instanceId={instanceId}
          rows={rows}
          onClose={() => setExportOpen(false)}
        />
      )}
      {unlockOpen && <UnlockDialog sharedInstall={sharedInstall} onConfirm={onToggleLock} onClose={() => setUnlockOpen(false)} />}
      {updateOpen && <UpdateDialog rows={updatable} onConfirm={runUpdate} onClose={() => setUpdateOpen(false)} />}
    </div>
  );
}
