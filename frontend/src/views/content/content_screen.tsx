// The content of the selected instance: mods, resource packs and shader packs in one list, with
// filters, the duplicate notice, switches, removal, versions, updates and the modpack lock.
import { useCallback, useMemo, useState } from "react";
import { openDir } from "../../api/app";
import type { Instance } from "../../api/types";
import { failureText } from "../../api/failure_text";
import { ContentDialogs } from "./content_dialogs";
import { ContentFilterBar } from "./content_filter_bar";
import { ContentHeader } from "./content_header";
import { ContentListBody } from "./content_list_body";
import { filterContent, hitFromRow, tabCounts, updatableRows } from "./content_rules";
import type { ContentFilterState, InstalledContent } from "./content_types";
import { DuplicateWarning } from "./duplicate_warning";
import { useContentActions } from "./use_content_actions";
import { useContentDialogs } from "./use_content_dialogs";
import { useContentList } from "./use_content_list";
import { useDuplicateNotice } from "./use_duplicate_notice";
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

const noRows: readonly InstalledContent[] = [];

const startFilters: ContentFilterState = { tab: "all", search: "", source: "all", status: "all", origin: "all" };

export function ContentScreen(props: ContentScreenProps) {
  const { instanceId, locked, shared, sharedInstall, embedded, onContentChanged, onToggleLock } = props;
  const list = useContentList(instanceId, locked);
  const { rows, setError } = list;
  const [filters, setFilters] = useState(startFilters);
  const [filtersShown, setFiltersShown] = useState(false);
  const dialogs = useContentDialogs();
  const { setBrowser } = dialogs;
  const actions = useContentActions(instanceId, list, onContentChanged);
  const { changed } = actions;

  const all = rows ?? noRows;
  const duplicates = useDuplicateNotice(instanceId, all);
  const shown = useMemo(() => filterContent(all, filters), [all, filters]);
  const counts = useMemo(() => tabCounts(all), [all]);
  const updatable = useMemo(() => updatableRows(all), [all]);

  const drawKey = `${instanceId}|${filters.tab}|${filters.source}|${filters.status}|${filters.origin}`;
  const openDetail = useCallback((row: InstalledContent) => setBrowser({ initial: hitFromRow(row) }), [setBrowser]);

  return (
    <div className={embedded ? "content-screen embedded" : "content-screen"}>
      <ContentHeader
        embedded={embedded}
        count={rows ? rows.length : null}
        locked={locked}
        shared={shared}
        sharedInstall={sharedInstall}
        loading={list.loading}
        updating={actions.updating}
        canUpdate={updatable.length > 0}
        onLock={() => (locked ? dialogs.setUnlockOpen(true) : onToggleLock())}
        onUpdateAll={() => dialogs.setUpdateOpen(true)}
        onAdd={() => setBrowser({ initial: null })}
        onExport={() => dialogs.setExportOpen(true)}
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
      {duplicates.shown && <DuplicateWarning groups={duplicates.groups} onDismiss={duplicates.dismiss} />}
      {list.error && (
        <div className="content-error" role="alert">
          {list.error}
        </div>
      )}
      <ContentListBody
        instanceId={instanceId}
        rows={rows}
        all={all}
        shown={shown}
        loading={list.loading}
        drawKey={drawKey}
        locked={locked}
        shared={shared}
        onToggle={actions.toggle}
        onRemove={actions.remove}
        onOpen={openDetail}
        onVersionInstalled={changed}
        onError={actions.showError}
      />

      <ContentDialogs
        dialogs={dialogs}
        instance={props.instance}
        instanceId={instanceId}
        packName={props.packName}
        rows={rows}
        all={all}
        updatable={updatable}
        locked={locked}
        sharedInstall={sharedInstall}
        tab={filters.tab}
        source={filters.source}
        onChanged={changed}
        onToggleLock={onToggleLock}
        onUpdate={actions.runUpdate}
      />
    </div>
  );
}
