// One world's datapacks: the installed ones, and a search of Modrinth or CurseForge with a page
// per project. Tab, source, query, results and filters stay while the dialog is open.
import { useCallback, useEffect, useId, useRef, useState } from "react";
import { contentFilterOptions } from "../../api/content";
import { listDatapacks, removeDatapack, setDatapackEnabled, type DatapackRow, type WorldRow } from "../../api/worlds";
import { hitKey, sourceAccentStyle, useBrowseFilters, type BrowseHit } from "../../components/browse";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useLightTheme } from "../content/add_content/use_light_theme";
import { DatapackDetail } from "./datapack_detail";
import { hitFromDatapack, linkedKeys } from "./datapack_rules";
import { DatapackSearch, type DatapackSource } from "./datapack_search";
import { DatapacksHead, type DatapacksTab } from "./datapacks_head";
import { InstalledDatapacks } from "./installed_datapacks";

export interface DatapacksDialogProps {
  instanceId: string;
  world: WorldRow;
  /** After the exit animation; the screen reloads its worlds for the new counts. */
  onClose: () => void;
}

/** The world's datapacks as last listed (null until the first answer), and the changes to them. */
function useDatapackList(instanceId: string, folder: string) {
  const [datapacks, setDatapacks] = useState<DatapackRow[] | null>(null);
  const loads = useRef(0);
  const reload = useCallback(() => {
    const ticket = ++loads.current;
    listDatapacks(instanceId, folder).then(
      (answer) => loads.current === ticket && setDatapacks(answer),
      () => loads.current === ticket && setDatapacks([]),
    );
  }, [instanceId, folder]);
  useEffect(() => {
    reload();
    return () => {
      loads.current += 1;
    };
  }, [reload]);

  // Failures leave the list as it was; a success shows the new state.
  const toggle = (row: DatapackRow) => {
    setDatapackEnabled(instanceId, folder, row.filename, !row.enabled).then(reload, () => undefined);
  };
  const remove = (row: DatapackRow) => {
    removeDatapack(instanceId, folder, row.filename).then(reload, () => undefined);
  };
  return { datapacks, reload, toggle, remove };
}

export function DatapacksDialog({ instanceId, world, onClose }: DatapacksDialogProps) {
  const titleId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const folder = world.folder;

  const [tab, setTab] = useState<DatapacksTab>("installed");
  const [source, setSource] = useState<DatapackSource>("modrinth");
  const [query, setQuery] = useState("");
  const [detail, setDetail] = useState<BrowseHit | null>(null);
  const { datapacks, reload, toggle, remove } = useDatapackList(instanceId, folder);

  const filters = useBrowseFilters(() => contentFilterOptions(instanceId, "datapack", source), `${instanceId}:datapack:${source}`);

  const browsing = tab === "browse";
  const accentStyle = browsing ? sourceAccentStyle(detail?.source ?? source, light) : undefined;
  const wide = browsing && detail === null && filters.sidebarOpen;

  return (
    <FrameDialog
      closing={closing}
      onDismiss={close}
      onEscape={detail !== null ? () => setDetail(null) : close}
      labelledBy={titleId}
      width={wide ? "min(1040px, 96vw)" : 760}
    >
      <div className="datapacks-dialog" style={accentStyle} data-tab={tab} data-source={browsing ? (detail?.source ?? source) : undefined}>
        <DatapacksHead
          titleId={titleId}
          detail={detail}
          worldName={world.name}
          tab={tab}
          onTab={setTab}
          onBack={() => setDetail(null)}
          onClose={close}
        />
        <div className="datapacks-body">
          {tab === "installed" && detail === null && (
            <InstalledDatapacks
              instanceId={instanceId}
              folder={folder}
              datapacks={datapacks}
              onToggle={toggle}
              onRemove={remove}
              onOpen={(row) => setDetail(hitFromDatapack(row))}
              onBrowse={() => setTab("browse")}
            />
          )}
          <DatapackSearch
            instanceId={instanceId}
            source={source}
            onSource={setSource}
            query={query}
            onQuery={setQuery}
            filters={filters}
            browsing={browsing}
            hidden={!browsing || detail !== null}
            installedKeys={linkedKeys(datapacks)}
            accentStyle={accentStyle}
            onOpen={setDetail}
          />
          {detail !== null && (
            <DatapackDetail
              key={hitKey(detail)}
              instanceId={instanceId}
              world={world}
              hit={detail}
              datapacks={datapacks}
              accentStyle={accentStyle}
              onChanged={reload}
              onDone={() => setDetail(null)}
            />
          )}
        </div>
      </div>
    </FrameDialog>
  );
}
