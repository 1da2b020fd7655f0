// The "Installed" tab: the world's datapacks in the order listed, each with a switch and a remove
// button; linked ones open their detail.
import { Boxes, ExternalLink, FolderOpen, PackageOpen, Trash2 } from "lucide-react";
import { useState } from "react";
import { openDir } from "../../api/app";
import { formatBytes } from "../../api/format_bytes";
import type { DatapackRow } from "../../api/worlds";
import { CachedImage, SourceBadge, Spinner } from "../../components/browse";
import { Switch } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { isLinked, type LinkedDatapack } from "./datapack_rules";

export interface InstalledDatapacksProps {
  instanceId: string;
  folder: string;
  /** Null while loading. */
  datapacks: readonly DatapackRow[] | null;
  onToggle: (row: DatapackRow) => void;
  onRemove: (row: DatapackRow) => void;
  onOpen: (row: LinkedDatapack) => void;
  onBrowse: () => void;
}

function DatapackIcon({ url }: { url: string | null | undefined }) {
  const [broken, setBroken] = useState<string | null>(null);
  if (!url || broken === url) return <Boxes size={18} aria-hidden="true" />;
  return <CachedImage src={url} width={36} height={36} loading="lazy" draggable={false} onError={() => setBroken(url)} />;
}

export function InstalledDatapacks({ instanceId, folder, datapacks, onToggle, onRemove, onOpen, onBrowse }: InstalledDatapacksProps) {
  const t = useT();
  const locale = useLocale();
  if (datapacks === null)
    return (
      <div className="datapacks-state">
        <Spinner size={20} />
      </div>
    );
  if (datapacks.length === 0)
    return (
      <div className="datapacks-state datapacks-empty">
        <PackageOpen size={32} aria-hidden="true" />
        <p className="text-muted">{t("datapacks.empty")}</p>
        <button type="button" className="btn btn-sm btn-primary" onClick={onBrowse}>
          {t("datapacks.browseDatapacks")}
        </button>
      </div>
    );

  return (
    <div className="datapacks-installed">
      <ul className="datapack-list">
        {datapacks.map((row) => {
          const linked = isLinked(row) ? row : null;
          const open = linked ? () => onOpen(linked) : undefined;
          const tip = linked ? t("datapacks.viewChangeVersion") : undefined;
          return (
            <li key={row.filename} className={row.enabled ? "datapack-row" : "datapack-row disabled"}>
              {/* The name beside it opens the same detail; the picture is its larger target for the pointer. */}
              <button type="button" className="datapack-icon" disabled={!open} title={tip} tabIndex={-1} aria-hidden="true" onClick={open}>
                <DatapackIcon url={row.icon_url} />
              </button>
              <div className="datapack-text">
                <div className="datapack-name-line">
                  <button type="button" className="datapack-name" disabled={!open} title={tip} onClick={open}>
                    {row.name}
                  </button>
                  {linked && (
                    <>
                      <SourceBadge source={linked.source} />
                      <ExternalLink size={12} className="text-muted" aria-hidden="true" />
                    </>
                  )}
                </div>
                <span className="datapack-sub text-muted">
                  {row.is_dir ? t("datapacks.folder") : formatBytes(row.size_bytes, locale)}
                  {!row.enabled && t("datapacks.disabledSuffix")}
                </span>
              </div>
              <button
                type="button"
                className="icon-btn"
                title={t("common.remove")}
                aria-label={t("common.removeNamed", { name: row.name })}
                onClick={() => onRemove(row)}
              >
                <Trash2 size={15} aria-hidden="true" />
              </button>
              <Switch checked={row.enabled} onChange={() => onToggle(row)} ariaLabel={row.name} />
            </li>
          );
        })}
      </ul>
      <button
        type="button"
        className="btn btn-sm btn-secondary datapacks-folder"
        onClick={() => void openDir(instanceId, `saves/${folder}/datapacks`).catch(() => undefined)}
      >
        <FolderOpen size={14} aria-hidden="true" />
        {t("worlds.openFolder")}
      </button>
    </div>
  );
}
