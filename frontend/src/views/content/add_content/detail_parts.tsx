// The parts of a project's page in the add-content browser: the lines under its title, its buttons
// (the main one adds, shows as installed, uninstalls or unlocks; the other swaps in the versions),
// and its description while it loads.
import { Check, Loader2 } from "lucide-react";
import { formatCount, Spinner } from "../../../components/browse";
import { MarkdownView } from "../../../components/markdown_view";
import { useLocale, useT } from "../../../i18n";

export function DetailSubtitle({ description, downloads, latest }: { description?: string | null; downloads: number; latest: string | null }) {
  const t = useT();
  const locale = useLocale();
  return (
    <>
      {description && <span className="add-content-description">{description}</span>}
      <span className="add-content-facts">
        {t("addContent.downloads", { count: downloads, shown: formatCount(downloads, locale) })}
        {latest !== null && ` · ${t("addContent.latestVersion", { version: latest })}`}
      </span>
    </>
  );
}

export interface DetailActionsProps {
  /** Managed by a pack: only an unlock, when offered. */
  locked: boolean;
  canUninstall: boolean;
  installedNow: boolean;
  /** Some action runs: the buttons wait. */
  busy: boolean;
  /** The main button's own action runs: it shows the spinner. */
  working: boolean;
  showVersions: boolean;
  onUnlock?: () => void;
  onUninstall: () => void;
  onInstall: () => void;
  onToggleVersions: () => void;
}

export function DetailActions(props: DetailActionsProps) {
  const t = useT();
  const { showVersions } = props;
  return (
    <>
      <MainAction {...props} />
      <button
        type="button"
        className="btn btn-sm btn-secondary"
        title={t(showVersions ? "addContent.backToDescription" : "addContent.showAllVersions")}
        aria-pressed={showVersions}
        onClick={props.onToggleVersions}
      >
        {t(showVersions ? "addContent.description" : "addContent.versions")}
      </button>
    </>
  );
}

function MainAction({ locked, canUninstall, installedNow, busy, working, onUnlock, onUninstall, onInstall }: DetailActionsProps) {
  const t = useT();
  if (locked)
    return onUnlock ? (
      <button type="button" className="btn btn-secondary add-content-unlock" title={t("addContent.unlockTitle")} onClick={onUnlock}>
        {t("addContent.managedUnlock")}
      </button>
    ) : (
      <p className="add-content-locked text-muted">{t("addContent.managedLocked")}</p>
    );
  if (canUninstall)
    return (
      <button type="button" className="btn btn-danger" disabled={busy} onClick={onUninstall}>
        {working && <Loader2 size={14} className="spin" aria-hidden="true" />}
        {t("addContent.uninstall")}
      </button>
    );
  if (installedNow)
    return (
      <button type="button" className="btn btn-secondary" disabled>
        <Check size={14} aria-hidden="true" />
        {t("addContent.installedBadge")}
      </button>
    );
  return (
    <button type="button" className="btn vizad-btn" disabled={busy} onClick={onInstall}>
      {working && <Loader2 size={14} className="spin" aria-hidden="true" />}
      {t("common.add")}
    </button>
  );
}

/** The description, or the spinner while it is not known yet (null). */
export function DetailBody({ text }: { text: string | null }) {
  if (text === null)
    return (
      <div className="add-content-waiting">
        <Spinner size={20} />
      </div>
    );
  return <MarkdownView>{text}</MarkdownView>;
}
