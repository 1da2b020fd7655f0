// The two faces of an instance card: the grid tile (banner, tools, tags and the select button) and
// the row of the compact list and the rail. The controls they share come in ready-made.
import { Check, FolderOpen, Loader2, Star } from "lucide-react";
import type { ReactNode } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { useT } from "../../i18n";
import { iconSource, InstanceImage } from "./instance_image";
import { instanceTags } from "./sections";

/** The card's own controls, built once by the card and placed by each face. */
export interface CardControls {
  name: ReactNode;
  meta: ReactNode;
  pinToggle: ReactNode;
  moveToggle: ReactNode;
  settingsButton: ReactNode;
}

export interface CardFaceProps {
  instance: Instance;
  icon: string;
  accent?: string | null;
  selected: boolean;
  running: boolean;
  updating: boolean;
  installing: boolean;
  controls: CardControls;
}

export function GridFace(props: CardFaceProps & { onSelect: () => void; onTagClick?: (tag: string) => void }) {
  const { instance, icon, accent, selected, running, updating, installing, controls } = props;
  const t = useT();
  return (
    <>
      <div className="lx-card-banner">
        {instance.banner ? (
          <InstanceImage className="lx-card-banner-image" value={instance.banner} src={iconSource(instance.banner)} />
        ) : (
          <div className="lx-card-banner-pattern" aria-hidden="true" />
        )}
        <div className="lx-card-banner-shade" aria-hidden="true" />
        <InstanceImage className="lx-card-icon" value={icon} src={iconSource(icon, accent)} />
        {updating && (
          <span className="lx-card-badge lx-card-updating">
            <Loader2 size={12} className="spin" aria-hidden="true" />
            {installing ? t("instances.downloading") : t("instances.updating")}
          </span>
        )}
        <div className={instance.pinned ? "lx-card-tools keep" : "lx-card-tools"}>
          <button
            type="button"
            className="icon-btn"
            title={t("instances.openGameFolder")}
            aria-label={t("instances.openGameFolder")}
            onClick={(event) => {
              event.stopPropagation();
              api.openInstanceDir(instance.id).catch(() => undefined);
            }}
          >
            <FolderOpen size={14} aria-hidden="true" />
          </button>
          {controls.moveToggle}
          {controls.pinToggle}
        </div>
      </div>
      <div className="lx-card-body">
        {controls.name}
        {controls.meta}
        {instanceTags(instance).length > 0 && (
          <div className="lx-card-tags">
            {instanceTags(instance)
              .slice(0, 4)
              .map((tag) => (
                <button
                  key={tag}
                  type="button"
                  className="lx-chip"
                  onClick={(event) => {
                    event.stopPropagation();
                    props.onTagClick?.(tag);
                  }}
                >
                  {tag}
                </button>
              ))}
          </div>
        )}
        <div className="lx-card-actions">
          <button
            type="button"
            className={selected || running ? "btn btn-sm vizad-btn lx-card-main" : "btn btn-sm btn-secondary lx-card-main"}
            onClick={(event) => {
              event.stopPropagation();
              props.onSelect();
            }}
          >
            {running ? (
              <>
                <span className="lx-running-dot pulse" aria-hidden="true" />
                {t("instances.running")}
              </>
            ) : selected ? (
              t("instances.selected")
            ) : (
              t("instances.select")
            )}
          </button>
          {controls.settingsButton}
        </div>
      </div>
    </>
  );
}

export function RowFace(props: CardFaceProps & { featured: boolean; rail: boolean }) {
  const { instance, icon, accent, selected, running, updating, featured, controls } = props;
  const t = useT();
  return (
    <>
      <InstanceImage className="lx-card-icon" value={icon} src={iconSource(icon, accent)} />
      <div className="lx-card-text">
        {controls.name}
        {controls.meta}
      </div>
      {updating && <Loader2 size={14} className="spin lx-card-spinner" aria-hidden="true" />}
      <span className="lx-card-state">
        {running ? (
          <span className="lx-card-badge">
            <span className="lx-running-dot pulse" aria-hidden="true" />
            {t("instances.running")}
          </span>
        ) : selected ? (
          <Check size={14} className="lx-card-check" aria-label={t("instances.selected")} />
        ) : instance.pinned && !featured ? (
          <Star size={14} className="lx-card-star" fill="currentColor" aria-hidden="true" />
        ) : null}
      </span>
      {!props.rail && (
        <span className="lx-card-hover">
          {controls.pinToggle}
          {controls.moveToggle}
          {controls.settingsButton}
        </span>
      )}
    </>
  );
}
