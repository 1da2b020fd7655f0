// The dialog in which the user finds mods, resource packs and shaders on Modrinth or CurseForge
// for one instance. Opened without a project it searches, with a page per result; opened on one
// project it shows only that project's page. Compatibility is decided by the back end from the
// filters sent with every call.
import { useId, useState } from "react";
import { contentFilterOptions } from "../../../api/content";
import type { Instance } from "../../../api/types";
import { hitKey, sourceAccentStyle, useBrowseFilters, type BrowseHit } from "../../../components/browse";
import { FrameDialog } from "../../../components/frame_dialog";
import { useDelayedClose } from "../../../components/widgets";
import { AddContentHead } from "./add_content_head";
import { startSource, startType, type ContentSource, type InstalledItem } from "./browser_rules";
import { ContentDetail } from "./content_detail";
import { ContentSearch } from "./content_search";
import type { InstalledMaps, ProjectType } from "./installed_maps";
import { useLightTheme } from "./use_light_theme";
import "./add_content.css";

export interface AddContentBrowserProps {
  instance: Instance;
  /** The starting type when no initial project decides it; null for mods. */
  initialType: ProjectType | null;
  installed: InstalledMaps;
  /** Runs once, after the exit animation. */
  onClose(): void;
  /** After every successful install or uninstall: the opener reloads its maps. */
  onContentChanged(): void;
  /** Opens on this project alone; back and Escape then close the dialog. */
  initial?: BrowseHit | null;
  initialSource?: ContentSource | null;
  /** Offered on projects the locked modpack owns. */
  onUnlock?: () => void;
  onInstalled?: (item: InstalledItem) => void;
  onUninstalled?: (path: string) => void;
}

export function AddContentBrowser({
  instance,
  initialType,
  installed,
  onClose,
  onContentChanged,
  initial = null,
  initialSource = null,
  onUnlock,
  onInstalled,
  onUninstalled,
}: AddContentBrowserProps) {
  const titleId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const single = initial !== null;
  const instanceId = instance.id;

  const [type, setType] = useState<ProjectType>(() => startType(initial, initialType));
  const [source, setSource] = useState<ContentSource>(() => startSource(initial, initialSource));
  const [query, setQuery] = useState("");
  const [detail, setDetail] = useState<BrowseHit | null>(initial);

  // A new cache key (source or type) puts the filters back to the default set.
  const filters = useBrowseFilters(() => contentFilterOptions(instanceId, type, source), `${instanceId}:${type}:${source}`);

  const installedItem = (item: InstalledItem) => {
    onInstalled?.(item);
    onContentChanged();
  };
  const uninstalledPath = (path: string) => {
    onUninstalled?.(path);
    onContentChanged();
  };

  const back = single ? close : () => setDetail(null);
  const shownSource = detail?.source ?? source;
  const accentStyle = sourceAccentStyle(shownSource, light);
  const wide = !single && filters.sidebarOpen;

  return (
    <FrameDialog
      closing={closing}
      onDismiss={close}
      onEscape={detail !== null ? back : close}
      labelledBy={titleId}
      width={wide ? "min(1080px, 96vw)" : 820}
    >
      <div className="add-content" style={accentStyle} data-source={shownSource}>
        <AddContentHead titleId={titleId} detail={detail} source={source} onSource={setSource} onBack={back} onClose={close} />
        <div className="add-content-body">
          {!single && (
            <ContentSearch
              instance={instance}
              type={type}
              onType={setType}
              source={source}
              query={query}
              onQuery={setQuery}
              filters={filters}
              installed={installed}
              accentStyle={accentStyle}
              hidden={detail !== null}
              onOpen={setDetail}
              onInstalled={installedItem}
            />
          )}
          {detail !== null && (
            <ContentDetail
              key={hitKey(detail)}
              instanceId={instanceId}
              hit={detail}
              projectType={type}
              filters={filters.filters}
              filterKey={filters.filterKey}
              maps={installed}
              accentStyle={accentStyle}
              onInstalled={installedItem}
              onUninstalled={uninstalledPath}
              onUnlock={onUnlock}
            />
          )}
        </div>
      </div>
    </FrameDialog>
  );
}
