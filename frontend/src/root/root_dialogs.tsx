// The dialogs the root opens over the views, each drawn while its field of the state is set.
import { useState } from "react";
import { useBuildFeatures } from "../components/build_features";
import { AccountOverrideConfirm, overrideAccountName } from "../dialogs/account_override";
import type { RootActions } from "../store/actions";
import type { CommandContext } from "../store/command_context";
import { onboardingShown } from "./dialog_flags";
import { FlavorDialog } from "./flavor_dialog";
import { onFirstUse } from "./on_first_use";
import { RootAddInstance } from "./root_add_instance";
import { RootOnboarding } from "./root_onboarding";
import { RootSymlinkCheck } from "./symlink_check";
import type { RootState, RootStore } from "../store/state";

// Each dialog's script is fetched when the dialog first opens.
const CommandPalette = onFirstUse(async () => (await import("../chrome/command_palette")).CommandPalette);
const AboutDialog = onFirstUse(async () => (await import("../dialogs/about")).AboutDialog);
const RootAllInstances = onFirstUse(async () => (await import("../dialogs/all_instances")).RootAllInstances);
const ChangelogDialog = onFirstUse(async () => (await import("../dialogs/changelog")).ChangelogDialog);
const LogUploadDialog = onFirstUse(async () => (await import("../dialogs/log_upload")).LogUploadDialog);
const LogViewerDialog = onFirstUse(async () => (await import("../dialogs/log_viewer")).LogViewerDialog);
const MicrosoftLoginDialog = onFirstUse(async () => (await import("../dialogs/microsoft_login")).MicrosoftLoginDialog);
const RootPackExport = onFirstUse(async () => (await import("../dialogs/pack_export/root_pack_export")).RootPackExport);
const RestartPrompt = onFirstUse(async () => (await import("../dialogs/restart_prompt")).RestartPrompt);
const RootShareDialog = onFirstUse(async () => (await import("../dialogs/share/root_share_dialog")).RootShareDialog);

export interface RootDialogsProps {
  state: RootState;
  store: RootStore;
  actions: RootActions;
  context: CommandContext;
}

export function RootDialogs({ state, store, actions, context }: RootDialogsProps) {
  const { patch } = store;
  const { appVersion } = state;
  const features = useBuildFeatures();
  // The palette stays mounted once opened, as it was before its script was fetched on demand.
  const [paletteUsed, setPaletteUsed] = useState(false);
  if (state.paletteOpen && !paletteUsed) setPaletteUsed(true);
  return (
    <>
      {state.allInstancesOpen && state.settings !== null && <RootAllInstances state={state} store={store} actions={actions} />}
      {onboardingShown(state) && state.settings !== null && (
        <RootOnboarding settings={state.settings} state={state} store={store} actions={actions} features={features} />
      )}
      {state.addInstanceOpen && <RootAddInstance state={state} store={store} actions={actions} context={context} />}
      {state.flavorPrompt !== null && (
        <FlavorDialog
          key={state.flavorPrompt.instanceId}
          prompt={state.flavorPrompt}
          instances={state.instances}
          onConfirm={actions.confirmFlavors}
          onDismiss={() => patch({ flavorPrompt: null })}
        />
      )}
      {state.logViewer !== null && state.selectedId !== null && (
        <LogViewerDialog
          instanceId={state.selectedId}
          live={state.logViewer.live}
          since={state.runs.get(state.selectedId)?.startedAt ?? null}
          uploading={state.uploading}
          onUpload={actions.uploadLog}
          onClose={() => patch({ logViewer: null })}
        />
      )}
      {state.upload !== null && <LogUploadDialog upload={state.upload} onClose={() => patch({ upload: null })} />}
      {state.aboutOpen && (
        <AboutDialog
          appVersion={appVersion}
          onShowChangelog={() => {
            if (appVersion !== null) patch({ changelog: { version: appVersion, updated: false } });
          }}
          onUpdateInstalled={(version) => patch({ restartVersion: version })}
          onError={actions.showError}
          onClose={() => patch({ aboutOpen: false })}
        />
      )}
      {state.changelog !== null && (
        <ChangelogDialog
          version={state.changelog.version}
          updated={state.changelog.updated}
          onClose={() => patch({ changelog: null })}
        />
      )}
      {state.overrideConfirm !== null && (
        <AccountOverrideConfirm
          instanceName={state.overrideConfirm.instance.name}
          accountName={overrideAccountName(state.accounts, state.overrideConfirm.accountId)}
          onConfirm={actions.confirmOverride}
          onCancel={() => patch({ overrideConfirm: null })}
        />
      )}
      {state.packExport !== null && <RootPackExport state={state} store={store} />}
      {state.shareDialog !== null && <RootShareDialog state={state} store={store} actions={actions} />}
      <RootSymlinkCheck globalFilesEnabled={state.settings?.global_files_enabled === true} actions={actions} />
      {state.msLogin !== null && <MicrosoftLoginDialog state={state.msLogin} onClose={() => patch({ msLogin: null })} />}
      {paletteUsed && (
        <CommandPalette open={state.paletteOpen} onClose={() => patch({ paletteOpen: false })} context={context} />
      )}
      {state.restartVersion !== null && (
        <RestartPrompt version={state.restartVersion} onDismiss={() => patch({ restartVersion: null })} />
      )}
    </>
  );
}
