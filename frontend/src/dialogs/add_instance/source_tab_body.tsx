// What the dialog's body shows while no pack is on its way: a shared pack's offer, or the chosen
// source tab (Custom, a platform's modpack browser, packwiz or Import).
import * as api from "../../api";
import type { FeaturedPack, Instance } from "../../api/types";
import { failureText } from "../../api/failure_text";
import type { SharedPack } from "./add_instance_rules";
import { packBaseName } from "./add_instance_rules";
import { CustomTab } from "./custom_tab";
import { ImportTab } from "./import_tab";
import { ModpackBrowser } from "./modpack_browser";
import type { PendingPack } from "./pending_pack";
import { PackwizTab } from "./packwiz_tab";
import { SharedPackOffer, sharedPendingPack } from "./shared_pack_offer";
import { isPlatformTab, type AddInstanceTab } from "./source_tabs";

export interface SourceTabBodyProps {
  tab: AddInstanceTab;
  /** The share to offer, while no pack is on its way. */
  share: SharedPack | null;
  busy: boolean;
  setBusy: (busy: boolean) => void;
  startPending: (pack: PendingPack) => void;
  onDismissShare: () => void;
  detailInstanceId: string | null;
  featured?: readonly FeaturedPack[];
  featuredEnabled?: boolean;
  onCreated: (instance: Instance) => void;
  onError: (text: string) => void;
  onOpenFeatured?: (instanceId: string) => void;
  onEnableFeatured?: () => void;
  onFiltersOpenChange: (open: boolean) => void;
  onDetailOpenChange: (open: boolean) => void;
}

export function SourceTabBody(props: SourceTabBodyProps) {
  const { tab, share, busy, startPending, onCreated, onError } = props;

  const upload = async () => {
    try {
      const picked = await api.pickModpackFile();
      if (picked !== null) startPending({ kind: "file", source: picked.source, path: picked.path, name: packBaseName(picked.path) });
    } catch (failure) {
      onError(failureText(failure));
    }
  };

  if (share !== null)
    return <SharedPackOffer share={share} busy={busy} onInstall={() => startPending(sharedPendingPack(share))} onCancel={props.onDismissShare} />;
  if (tab === "custom") return <CustomTab onCreated={onCreated} onError={onError} />;
  if (isPlatformTab(tab))
    return (
      <ModpackBrowser
        source={tab}
        detailInstanceId={props.detailInstanceId}
        installing={busy}
        featured={props.featured}
        featuredEnabled={props.featuredEnabled}
        onInstall={(projectId, versionId, title) => startPending({ kind: "modpack", source: tab, projectId, versionId, name: title })}
        onUpload={() => void upload()}
        onOpenFeatured={props.onOpenFeatured}
        onEnableFeatured={props.onEnableFeatured}
        onFiltersOpenChange={props.onFiltersOpenChange}
        onDetailOpenChange={props.onDetailOpenChange}
      />
    );
  if (tab === "packwiz") return <PackwizTab busy={busy} onPending={startPending} onError={onError} />;
  return <ImportTab busy={busy} setBusy={props.setBusy} onCreated={onCreated} onError={onError} />;
}
