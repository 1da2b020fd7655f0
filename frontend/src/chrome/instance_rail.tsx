// The advanced layout's instance rail in the sidebar: as many instances as fit, the selected one
// always among them, a "View all" way into the overlay, and the selected instance's play button.
import { Play, Plus, Settings, Square } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { Instance } from "../api/types";
import { readLastClicked } from "../store/recency";
import { useT } from "../i18n";
import type { RootActions } from "../store/actions";
import { canPlay } from "../store/derived";
import type { RootState, RootStore } from "../store/state";
import { instanceListActions, instanceListInputs } from "../views/instances/hand_off";
import { InstanceCard } from "../views/instances/instance_card";
import { appendFolder } from "../views/instances/instances_screen";
import type { InstanceFolder } from "../views/instances/sections";
import { folderIdOf } from "../views/instances/sections";
import { railCapacity, railOrder, railShown, railStartCapacity } from "./rail_entries";
import "../views/instances/instances.css";

export interface InstanceRailProps {
  instances: readonly Instance[];
  folders: readonly InstanceFolder[];
  featuredEnabled: boolean;
  /** Raised by the root at every selection: the order is redone. */
  recencyVersion: number;
  selectedId: string | null;
  runningIds: ReadonlySet<string>;
  maintainingIds: ReadonlySet<string>;
  workingIds: ReadonlySet<string>;
  installingId: string | null;
  /** At least one account exists. */
  canPlay: boolean;
  onSelectInstance: (id: string) => void;
  onOpenInstanceSettings: (id: string) => void;
  onStarInstance: (instance: Instance) => void;
  onAddInstance: () => void;
  onSaveFolders: (folders: InstanceFolder[]) => void;
  onSaveInstance: (instance: Instance) => void;
  onPlayInstance: (id: string) => void;
  onDeleteInstance: (id: string) => void;
  /** The card menu's "Export…"; without it the entry is not shown. */
  onExportInstance?: (id: string) => void;
  /** The card menu's "Share with friends"; without it the entry is not shown. */
  onShareInstance?: (id: string) => void;
  onStop: () => void;
  onAllOpenChange: (open: boolean) => void;
}

/** The rail's capacity, following the list area's height. */
function useCapacity() {
  const area = useRef<HTMLDivElement | null>(null);
  const [capacity, setCapacity] = useState(railStartCapacity);
  useEffect(() => {
    const element = area.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setCapacity(railCapacity(element.clientHeight)));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { area, capacity };
}

export function InstanceRail(props: InstanceRailProps) {
  const { instances, folders, featuredEnabled, recencyVersion, selectedId, runningIds, canPlay } = props;
  const t = useT();
  const { area, capacity } = useCapacity();
  // The last-clicked store is read again whenever the root raises the recency counter.
  const ordered = useMemo(
    () => railOrder(instances, featuredEnabled, readLastClicked()),
    [instances, featuredEnabled, recencyVersion],
  );
  const shown = railShown(ordered, capacity, selectedId);
  const leftOut = ordered.length - shown.length;
  const folderOf = new Map(folders.map((folder) => [folder.id, folder]));
  const selected = instances.find((instance) => instance.id === selectedId) ?? null;
  const selectedRuns = selected !== null && runningIds.has(selected.id);
  const signInHint = canPlay ? undefined : t("play.signInToPlay");

  return (
    <div className="lx-rail">
      <div ref={area} className="lx-rail-list">
        {ordered.length === 0 ? (
          <button type="button" className="lx-card lx-new-tile" onClick={props.onAddInstance}>
            <Plus size={16} aria-hidden="true" />
            {t("instances.newInstance")}
          </button>
        ) : (
          shown.map((instance) => (
            <InstanceCard
              key={instance.id}
              instance={instance}
              folders={folders}
              selected={instance.id === selectedId}
              running={runningIds.has(instance.id)}
              updating={props.maintainingIds.has(instance.id) || props.workingIds.has(instance.id)}
              installing={instance.id === props.installingId}
              accent={folderOf.get(folderIdOf(instance) ?? "")?.color ?? null}
              compact
              rail
              onSelect={() => props.onSelectInstance(instance.id)}
              onSettings={() => props.onOpenInstanceSettings(instance.id)}
              onStar={() => props.onStarInstance(instance)}
              onAssign={(folderId) => props.onSaveInstance({ ...instance, folder_id: folderId })}
              onNewFolder={() =>
                props.onSaveInstance({ ...instance, folder_id: appendFolder(folders, t("instances.newFolder"), props.onSaveFolders) })
              }
              onRename={(name) => props.onSaveInstance({ ...instance, name })}
              onPlay={() => props.onPlayInstance(instance.id)}
              onDelete={() => props.onDeleteInstance(instance.id)}
              onExport={props.onExportInstance ? () => props.onExportInstance?.(instance.id) : undefined}
              onShare={props.onShareInstance ? () => props.onShareInstance?.(instance.id) : undefined}
            />
          ))
        )}
        {leftOut > 0 && (
          <button type="button" className="btn btn-ghost btn-sm lx-rail-all" onClick={() => props.onAllOpenChange(true)}>
            {t("instances.viewAll", { count: leftOut })}
          </button>
        )}
      </div>
      {selected !== null && (
        <div className="lx-rail-actions">
          {selectedRuns ? (
            <button type="button" className="btn btn-danger btn-sm" title={signInHint} onClick={props.onStop}>
              <Square size={12} aria-hidden="true" />
              {t("sidebar.stop")}
            </button>
          ) : (
            <button
              type="button"
              className="btn vizad-btn btn-sm"
              // aria-disabled keeps the button under the pointer, so that its tooltip says why.
              aria-disabled={!canPlay || undefined}
              title={signInHint}
              onClick={() => {
                if (canPlay) props.onPlayInstance(selected.id);
              }}
            >
              <Play size={12} aria-hidden="true" />
              {t("instances.play")}
            </button>
          )}
          <button
            type="button"
            className="icon-btn"
            title={t("instances.instanceSettings")}
            aria-label={t("instances.instanceSettings")}
            onClick={() => props.onOpenInstanceSettings(selected.id)}
          >
            <Settings size={14} aria-hidden="true" />
          </button>
        </div>
      )}
    </div>
  );
}

export interface RootInstanceRailProps {
  state: RootState;
  store: RootStore;
  actions: RootActions;
}

/** The rail as the root wires it into the sidebar. */
export function RootInstanceRail({ state, store, actions }: RootInstanceRailProps) {
  const inputs = instanceListInputs(state);
  const wired = instanceListActions(actions, true);
  return (
    <InstanceRail
      instances={inputs.instances}
      folders={inputs.folders}
      featuredEnabled={inputs.showFeatured}
      recencyVersion={state.recencyVersion}
      selectedId={inputs.selectedId}
      runningIds={inputs.runningIds}
      maintainingIds={inputs.maintainingIds}
      workingIds={inputs.workingIds}
      installingId={inputs.installingId}
      canPlay={canPlay(state)}
      onSelectInstance={wired.onSelect}
      onOpenInstanceSettings={wired.onOpenSettings}
      onStarInstance={wired.onStar}
      onAddInstance={() => store.patch({ addInstanceOpen: true })}
      onSaveFolders={wired.onSaveFolders}
      onSaveInstance={wired.onSaveInstance}
      onPlayInstance={wired.onPlay}
      onDeleteInstance={wired.onDelete}
      onExportInstance={wired.onExport}
      onShareInstance={wired.onShare}
      onStop={actions.stop}
      onAllOpenChange={(open) => store.patch({ allInstancesOpen: open })}
    />
  );
}
