// The global files screen's left column: the profiles, the one edited marked, and the button that
// starts a new one.
import { Plus } from "lucide-react";
import { formatNumber, useLocale, useT } from "../../i18n";
import { isEdited } from "./global_files_editor_rules";
import type { GlobalFilesState } from "./global_files_editor_state";
import { defaultProfileId } from "./global_files_rules";

export interface GlobalFilesProfileListProps {
  state: GlobalFilesState;
  onChoose: (id: string) => void;
  onCreate: () => void;
}

export function GlobalFilesProfileList({ state, onChoose, onCreate }: GlobalFilesProfileListProps) {
  const t = useT();
  const locale = useLocale();
  const { profiles } = state;
  return (
    <section className="gf-profiles panel" aria-label={t("globalFiles.profiles")}>
      <h2 className="gf-section-title font-mc">
        {t("globalFiles.profiles")} <span className="gf-count">{formatNumber(profiles.length, locale)}</span>
      </h2>
      <div className="gf-profile-list">
        {profiles.map((profile) => (
          <button
            key={profile.id}
            type="button"
            className={isEdited(state, profile.id) ? "gf-profile gf-profile-current" : "gf-profile"}
            aria-pressed={isEdited(state, profile.id)}
            onClick={() => onChoose(profile.id)}
          >
            <span className="gf-profile-name">
              {profile.name}
              {profile.id === defaultProfileId && <span className="gf-badge">{t("globalFiles.defaultBadge")}</span>}
            </span>
            <span className="gf-profile-count">{t("globalFiles.pathCount", { count: profile.paths.length })}</span>
          </button>
        ))}
      </div>
      <button type="button" className="btn btn-secondary btn-sm" onClick={onCreate}>
        <Plus size={14} aria-hidden="true" />
        {t("globalFiles.newProfile")}
      </button>
      <p className="gf-note">{t("globalFiles.subtitle")}</p>
    </section>
  );
}
