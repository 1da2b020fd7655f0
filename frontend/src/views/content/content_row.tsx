// One installed item: icon, names, tags and the controls the pack's lock allows, with its
// version picker folded under it. A row with a project opens its page from its name, a control
// beside the others (a press anywhere else on the row does the same); each control names the
// item. Rows are memoised: revealing more rows leaves drawn ones alone.
import { Box, ExternalLink, Image as ImageIcon, Sparkles, Trash2 } from "lucide-react";
import { memo, useState, type MouseEvent } from "react";
import { CachedImage, SourceBadge } from "../../components/browse";
import { Collapsible, Switch } from "../../components/widgets";
import { sourceLabel } from "../../api/links";
import { useT } from "../../i18n";
import { displayName, hasProject, isChangeable, managedHintKey } from "./content_rules";
import type { InstalledContent } from "./content_types";
import { ContentVersionPicker } from "./content_version_picker";

export interface ContentRowProps {
  instanceId: string;
  row: InstalledContent;
  locked: boolean;
  shared: boolean;
  onToggle: (row: InstalledContent) => void;
  onRemove: (row: InstalledContent) => void;
  onOpen: (row: InstalledContent) => void;
  /** A version was installed through the row's picker. */
  onVersionInstalled: () => void;
  onError: (text: string) => void;
}

const categorySymbols: Partial<Record<string, typeof Box>> = { mods: Box, resourcepacks: ImageIcon, shaderpacks: Sparkles };

function RowIcon({ url, category }: { url: string | null | undefined; category: string }) {
  const [broken, setBroken] = useState<string | null>(null);
  const Symbol = categorySymbols[category] ?? Box;
  const usable = typeof url === "string" && url !== "" && broken !== url;
  return (
    <span className="content-row-icon">
      {usable ? (
        <CachedImage src={url} width={36} height={36} loading="lazy" draggable={false} onError={() => setBroken(url)} />
      ) : (
        <Symbol size={18} aria-hidden="true" />
      )}
    </span>
  );
}

// Presses on the row's own controls are theirs, not the row's.
const own = (event: MouseEvent) => event.stopPropagation();

export const ContentRow = memo(function ContentRow(props: ContentRowProps) {
  const { instanceId, row, locked, shared, onToggle, onRemove, onOpen } = props;
  const t = useT();
  const [picking, setPicking] = useState(false);
  const pack = { locked, shared };
  const changeable = isChangeable(row, pack);
  const project = hasProject(row) ? row : null;
  const name = displayName(row);

  const open = project ? () => onOpen(row) : undefined;

  return (
    <li className={row.enabled ? "content-item" : "content-item disabled"}>
      <div
        className={project ? "content-row clickable" : "content-row"}
        title={project ? t("mods.viewOn", { source: sourceLabel(row.source) }) : undefined}
        onClick={open}
      >
        <RowIcon url={row.icon_url} category={row.category} />
        <div className="content-row-text">
          <div className="content-row-name">
            {open ? (
              <button
                type="button"
                className="content-row-title name-button"
                onClick={(event) => {
                  own(event);
                  open();
                }}
              >
                {name}
              </button>
            ) : (
              <span className="content-row-title">{name}</span>
            )}
            {row.version && <span className="content-row-version font-mono">{row.version}</span>}
            {project && <ExternalLink size={12} className="content-row-link" aria-hidden="true" />}
          </div>
          <div className="content-row-sub text-muted">
            {project && <SourceBadge source={row.source} />}
            <span className="content-row-description">{row.description || row.filename}</span>
          </div>
        </div>
        <div className="content-row-controls" onClick={own}>
          {row.managed && (
            <span className="content-tag" title={t(managedHintKey(pack))}>
              {t("mods.modpack")}
            </span>
          )}
          {project && changeable && (
            <button
              type="button"
              className={picking ? "btn btn-sm btn-secondary active" : "btn btn-sm btn-secondary"}
              aria-expanded={picking}
              onClick={() => setPicking((now) => !now)}
            >
              {t("mods.changeVersion")}
            </button>
          )}
          {!row.managed && (
            <button
              type="button"
              className="icon-btn"
              title={t("common.remove")}
              aria-label={t("common.removeNamed", { name })}
              onClick={() => onRemove(row)}
            >
              <Trash2 size={15} aria-hidden="true" />
            </button>
          )}
          {changeable && (
            <span title={t(row.enabled ? "mods.disable" : "mods.enable")}>
              <Switch
                checked={row.enabled}
                onChange={() => onToggle(row)}
                ariaLabel={t(row.enabled ? "mods.disableNamed" : "mods.enableNamed", { name })}
              />
            </span>
          )}
        </div>
      </div>
      {project && changeable && (
        <Collapsible open={picking}>
          <ContentVersionPicker
            instanceId={instanceId}
            row={project}
            open={picking}
            onInstalled={() => {
              setPicking(false);
              props.onVersionInstalled();
            }}
            onError={props.onError}
          />
        </Collapsible>
      )}
    </li>
  );
});
