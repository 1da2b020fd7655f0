// The dialogs the root opens over the views, each drawn while its field of the state is set.
import { Loader2 } from "lucide-react";
import { useId, useMemo } from "react";
import { CommandPalette } from "../components/command_palette";
import { FrameDialog } from "../components/frame_dialog";
import { AboutDialog } from "../dialogs/about";
import { AccountOverrideConfirm, overrideAccountName } from "../dialogs/account_override";
import { RootAllInstances } from "../dialogs/all_instances";
import { AddInstanceDialog } from "../dialogs/add_instance/add_instance_dialog";
import { createInstallRoad } from "../dialogs/add_instance/install_road";
import { ChangelogDialog } from "../dialogs/changelog";
import { LogUploadDialog } from "../dialogs/log_upload";
import { LogViewerDialog } from "../dialogs/log_viewer";
import { MicrosoftLoginDialog } from "../dialogs/microsoft_login";
import { OnboardingWizard } from "../dialogs/onboarding/onboarding_wizard";
import { RestartPrompt } from "../dialogs/restart_prompt";
import { useT } from "../i18n";
import type { RootActions } from "./actions";
import type { CommandContext } from "./command_context";
import { onboardingShown } from "./dialog_flags";
import type { RootState, RootStore } from "./state";

/** The flavor dialog while the pack's flavors are looked up; the lookup decides what follows. */
function FlavorCheck() {
  const t = useT();
  const titleId = useId();
  return (
    <FrameDialog closing={false} labelledBy={titleId} width={360}>
      <div className="dialog-body root-flavor-check">
        <Loader2 size={18} className="spin" aria-hidden="true" />
        <span id={titleId}>{t("addInstance.checkingOptional")}</span>
      </div>
    </FrameDialog>
  );
}

export interface RootDialogsProps {
  state: RootState;
  store: RootStore;
  actions: RootActions;
  context: CommandContext;
}

export function RootDialogs({ state, store, actions, context }: RootDialogsProps) {
  const { patch } = store;
  const { appVersion } = state;
  const road = useMemo(() => createInstallRoad(store, actions), [store, actions]);
  return (
    <>
      {state.allInstancesOpen && state.settings !== null && <RootAllInstances state={state} store={store} actions={actions} />}
      {onboardingShown(state) && state.settings !== null && (
        <OnboardingWizard
          settings={state.settings}
          onPatch={(change) => actions.changeSettings(change, "banner")}
          accounts={state.accounts}
          onMicrosoftLogin={actions.startMsLogin}
          onAddOffline={(name) => void actions.addOfflineAccount(name)}
          onOpenImport={() => patch({ addInstanceOpen: true, importOnly: true })}
          onFinish={() => patch({ onboardingOpen: false })}
        />
      )}
      {state.addInstanceOpen && (
        <AddInstanceDialog
          installing={state.installing}
          importOnly={state.importOnly}
          initialPackwiz={state.initialPackwiz}
          initialImportFile={state.initialImportFile}
          onClose={road.close}
          onCreated={road.created}
          onInstallModpack={road.installModpack}
          onInstallModpackFile={road.installModpackFile}
          onError={actions.showError}
        />
      )}
      {state.flavorPrompt?.groups === "loading" && <FlavorCheck />}
      {state.logViewer !== null && state.selectedId !== null && (
        <LogViewerDialog
          instanceId={state.selectedId}
          live={state.logViewer.live}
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
      {state.msLogin !== null && <MicrosoftLoginDialog state={state.msLogin} onClose={() => patch({ msLogin: null })} />}
      <CommandPalette open={state.paletteOpen} onClose={() => patch({ paletteOpen: false })} context={context} />
      {state.restartVersion !== null && (
        <RestartPrompt version={state.restartVersion} onDismiss={() => patch({ restartVersion: null })} />
      )}
    </>
  );
}
