// The share dialog's left column: publishing a new share, or the live or unfinished share with its
// link, actions and facts.
import type { PackShare, PublishProgress } from "../../api/commands.generated";
import { useT } from "../../i18n";
import type { GitHostId } from "./host_switch";
import { PublishProgressBox } from "./publish_progress_box";
import { LiveShareHead, LiveShareTools } from "./share_live_sections";
import { NewShareColumn } from "./share_new_column";
import { isLive } from "./share_dialog_rules";

export interface ShareLeftColumnProps {
  instanceName: string;
  share: PackShare | null;
  host: GitHostId;
  link: string;
  pending: boolean;
  publishing: boolean;
  syncing: boolean;
  progress: PublishProgress | null;
  advancedOpen: boolean;
  onHost: (host: GitHostId) => void;
  onAdvanced: (open: boolean) => void;
  onPublish: () => void;
  onCancelPublish: () => void;
  onSync: () => void;
  onSaveFile: () => void;
  onRelink: () => void;
  onChangeToken: () => void;
  onDisconnect: () => void;
}

export function ShareLeftColumn(props: ShareLeftColumnProps) {
  const { share, publishing, syncing } = props;
  const t = useT();
  const progressBox = <PublishProgressBox progress={props.progress} onCancel={props.onCancelPublish} />;

  if (share === null) {
    return (
      <NewShareColumn
        instanceName={props.instanceName}
        host={props.host}
        publishing={publishing}
        progressBox={progressBox}
        advancedOpen={props.advancedOpen}
        onHost={props.onHost}
        onAdvanced={props.onAdvanced}
        onPublish={props.onPublish}
        onRelink={props.onRelink}
        onChangeToken={props.onChangeToken}
      />
    );
  }

  const live = isLive(share);
  return (
    <div className="share-left">
      {live ? (
        <LiveShareHead share={share} link={props.link} pending={props.pending} />
      ) : (
        <>
          <h3 className="share-title">{t("share.incompleteTitle")}</h3>
          <p className="muted">{t("share.incompleteBanner")}</p>
        </>
      )}
      {publishing ? (
        progressBox
      ) : (
        <button type="button" className="btn vizad-btn share-primary" onClick={props.onPublish}>
          {live ? t("share.publishUpdate") : t("share.finishPublishing")}
        </button>
      )}
      {live && (
        <LiveShareTools
          share={share}
          publishing={publishing}
          syncing={syncing}
          advancedOpen={props.advancedOpen}
          onAdvanced={props.onAdvanced}
          onSync={props.onSync}
          onSaveFile={props.onSaveFile}
        />
      )}
      <span className="share-gap" />
      <button type="button" className="btn btn-ghost btn-sm text-danger" disabled={publishing || syncing} onClick={props.onDisconnect}>
        {t("share.disconnect")}
      </button>
    </div>
  );
}
