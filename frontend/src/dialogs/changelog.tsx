// The release notes of a launcher version; also the greeting after an update.
import { Sparkles, X } from "lucide-react";
import { useEffect, useId, useState } from "react";
import * as api from "../api";
import { buildSettings } from "../build_settings";
import { FrameDialog } from "../components/frame_dialog";
import { MarkdownView } from "../components/markdown_view";
import { useDelayedClose } from "../components/widgets";
import { useT } from "../i18n";
import "./info_dialogs.css";

export interface ChangelogDialogProps {
  version: string;
  /** Opened because the launcher was just updated. */
  updated: boolean;
  onClose: () => void;
}

type Notes = { state: "loading" } | { state: "loaded"; text: string } | { state: "failed" };

export function ChangelogDialog({ version, updated, onClose }: ChangelogDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const [notes, setNotes] = useState<Notes>({ state: "loading" });

  useEffect(() => {
    let gone = false;
    setNotes({ state: "loading" });
    api
      .releaseChangelog(version)
      .then((text) => {
        if (!gone) setNotes({ state: "loaded", text: typeof text === "string" ? text : "" });
      })
      .catch(() => {
        if (!gone) setNotes({ state: "failed" });
      });
    return () => {
      gone = true;
    };
  }, [version]);

  let body;
  if (notes.state === "loading") body = <p className="text-muted">{t("changelog.loading")}</p>;
  else if (notes.state === "loaded") body = <MarkdownView className="selectable">{notes.text}</MarkdownView>;
  else
    body = (
      <p className="text-muted">
        {t("changelog.errorBody1")}
        <a
          href={buildSettings.releasesPage}
          onClick={(event) => {
            event.preventDefault();
            api.openExternal(buildSettings.releasesPage).catch(() => undefined);
          }}
        >
          GitHub
        </a>
        {t("changelog.errorBody2")}
      </p>
    );

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={620} layer="top">
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title info-dialog-title">
          {updated ? t("changelog.updatedTitle") : t("changelog.whatsNew")}
          {version !== "" && <span className="info-chip">{`v${version}`}</span>}
        </h2>
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body info-dialog-body changelog-body">
        {updated && (
          <p className="changelog-banner">
            <Sparkles size={14} aria-hidden="true" />
            {t("changelog.updatedBanner", { version })}
          </p>
        )}
        {body}
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn vizad-btn" onClick={close}>
          {updated ? t("changelog.letsGo") : t("common.close")}
        </button>
      </div>
    </FrameDialog>
  );
}
