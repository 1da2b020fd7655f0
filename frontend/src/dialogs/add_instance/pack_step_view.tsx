// The step a pack on its way shows in place of the tabs: the preflight's progress, then the flavour,
// optional-content or manual-downloads question when the pack asks one.
import type { LauncherSettings } from "../../api/types";
import { FlavorPicker } from "../../components/flavor_picker";
import { ManualDownloadsStep } from "./manual_downloads_step";
import { OptionalContentStep } from "./optional_content_step";
import { PreflightProgress } from "./preflight_progress";
import type { PendingPackPipeline } from "./use_pending_pack";

export function PackStepView(props: {
  pipeline: PendingPackPipeline;
  title: string;
  busy: boolean;
  applySettings: (change: Partial<LauncherSettings>) => void;
}) {
  const { pipeline, title, busy } = props;
  const { step } = pipeline;
  if (step === null) return <PreflightProgress stage={pipeline.stage} />;
  if (step.kind === "flavors")
    return <FlavorPicker title={title} groups={step.groups} busy={busy} onBack={pipeline.leave} onConfirm={pipeline.finish} />;
  if (step.kind === "optional")
    return <OptionalContentStep title={title} components={step.components} busy={busy} onBack={pipeline.leave} onConfirm={pipeline.finish} />;
  return (
    <ManualDownloadsStep
      title={title}
      blocked={step.needed}
      initialFolders={step.folders}
      busy={busy}
      onBack={pipeline.leave}
      onConfirm={pipeline.continueInstall}
      onFoldersChange={(folders) => props.applySettings({ manual_download_folders: folders })}
    />
  );
}
