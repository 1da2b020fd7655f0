// One world's datapacks: the installed ones, and a search of Modrinth or CurseForge with a page
// per project. Tab, source, query, results and filters stay while the dialog is open.
import { Boxes, X } from "lucide-react";
import { useCallback, useEffect, useId, useRef, useState } from "react";
import { contentFilterOptions, searchContent } from "../../api/content";
import { sourceLabel } from "../../api/links";
import { listDatapacks, removeDatapack, setDatapackEnabled, type DatapackRow, type WorldRow } from "../../api/worlds";
import {
  BrowseHitRow,
  BrowsePanel,
  hitKey,
  SourceBadge,
  sourceAccentStyle,
  useBrowseFilters,
  type BrowseHit,
} from "../../components/browse";
import { FrameDialog } from "../../components/frame_dialog";
import { BackButton, SegmentedControl, useDelayedClose, type SegmentOption } from "../../components/widgets";
import { useT } from "../../i18n";
import { useLightTheme } from "../content/add_content/use_light_theme";
import { DatapackDetail } from "./datapack_detail";
import { hitFromDatapack, linkedKeys } from "./datapack_rules";
import { InstalledDatapacks } from "./installed_datapacks";

export interface DatapacksDialogProps {
  instanceId: string;
  world: WorldRow;
  /** After the exit animation; the screen reloads its worlds for the new counts. */
  onClose: () => void;
}

type Tab = "installed" | "browse";
type Source = "modrinth" | "curseforge";

export function DatapacksDialog({ instanceId, world, onClose }: DatapacksDialogProps) {
  const t = useT();
  const titleId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const folder = world.folder;

  const [tab, setTab] = useState<Tab>("installed");
  const [source, setSource] = useState<Source>("modrinth");
  const [query, setQuery] = useState("");
  const [detail, setDetail] = useState<BrowseHit | null>(null);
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

  const filters = useBrowseFilters(() => contentFilterOptions(instanceId, "datapack", source), `${instanceId}:datapack:${source}`);
  const current = filters.filters;
  const fetchPage = useCallback(
    (text: string, offset: number) => searchContent(instanceId, text, "datapack", source, offset, current),
    [instanceId, source, current],
  );

  const browsing = tab === "browse";
  const accentStyle = browsing ? sourceAccentStyle(detail?.source ?? source, light) : undefined;
  const wide = browsing && detail === null && filters.sidebarOpen;
  const installedKeys = linkedKeys(datapacks);
  const sourceText = sourceLabel(source);

  const tabOptions: SegmentOption<Tab>[] = [
    { id: "installed", label: t("datapacks.installed") },
    { id: "browse", label: t("datapacks.browse") },
  ];
  const sourceOptions: SegmentOption<Source>[] = [
    { id: "modrinth", label: t("mods.modrinth") },
    { id: "curseforge", label: t("mods.curseforge") },
  ];

  return (
    <FrameDialog
      closing={closing}
      onDismiss={close}
      onEscape={detail !== null ? () => setDetail(null) : close}
      labelledBy={titleId}
      width={wide ? "min(1040px, 96vw)" : 760}
    >
      <div className="datapacks-dialog" style={accentStyle} data-tab={tab} data-source={browsing ? (detail?.source ?? source) : undefined}>
        <div className="dialog-head datapacks-head">
          {detail !== null && <BackButton onClick={() => setDetail(null)} title={t("common.back")} />}
          <Boxes size={18} aria-hidden="true" />
          <h2 id={titleId} className="dialog-title datapacks-title">
            {detail !== null ? detail.title : t("worlds.datapacks")}
          </h2>
          {detail !== null ? <SourceBadge source={detail.source} /> : <span className="datapacks-world text-muted">· {world.name}</span>}
          {detail === null && <SegmentedControl size="sm" value={tab} onChange={setTab} options={tabOptions} />}
          <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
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
          <BrowsePanel
            source={source}
            query={query}
            onQueryChange={setQuery}
            placeholder={t("datapacks.searchPlaceholder", { source: sourceText })}
            leading={<SegmentedControl size="sm" value={source} onChange={setSource} options={sourceOptions} />}
            filters={filters}
            fetchPage={fetchPage}
            resetKey={source}
            scrollKey={source}
            enabled={browsing}
            renderRow={(hit, open) => <BrowseHitRow hit={hit} installed={installedKeys.has(hitKey(hit))} showSource onOpen={open} />}
            onOpen={setDetail}
            emptyText={t("datapacks.noResults")}
            startText={t("addContent.startTyping", { source: sourceText })}
            accentStyle={accentStyle}
            hidden={!browsing || detail !== null}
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
