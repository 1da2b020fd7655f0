// Step three: flavor groups, mods and the other files, each in a folding panel.
import { Loader2, RefreshCw } from "lucide-react";
import { useState } from "react";
import { flattenChoices, type ExportTree } from "../../components/pack_contents";
import { useT } from "../../i18n";
import { FilesPanel, FlavorsPanel, ModsPanel, type PanelId, type Panels } from "./contents_panels";
import { unsupActive, type ExportSetup } from "./export_setup";

const k = "instanceSettings.export.modal.";

export interface ContentsStepProps {
  setup: ExportSetup;
  tree: ExportTree | null;
  loading: boolean;
  icons: ReadonlyMap<string, string>;
  panels: Panels;
  onPanel: (panel: PanelId, open: boolean) => void;
  onRefresh: () => void;
  /** The heading beside "Refresh"; null shows none (the share dialog heads its column itself). */
  title?: string | null;
  /** An edit of the setup (it becomes dirty). */
  onEdit: (change: (setup: ExportSetup) => Partial<ExportSetup>) => void;
}

export function ContentsStep({ setup, tree, loading, icons, panels, onPanel, onRefresh, onEdit, title }: ContentsStepProps) {
  const t = useT();
  const [modQuery, setModQuery] = useState("");
  const [fileQuery, setFileQuery] = useState("");
  const active = unsupActive(setup);
  const choices = flattenChoices(setup.groups);

  const head = (
    <div className="pack-export-contents-head">
      {title !== null && <h3 className="pack-export-step-title">{title ?? t(k + "stepFiles")}</h3>}
      <button type="button" className="btn btn-ghost btn-sm" disabled={loading} onClick={onRefresh}>
        <RefreshCw size={13} aria-hidden="true" className={loading ? "spin" : undefined} />
        {t(k + "refresh")}
      </button>
    </div>
  );
  if (tree === null) {
    return (
      <div className="pack-export-step">
        {head}
        <div className="pack-export-loading">
          <Loader2 size={18} className="spin" aria-hidden="true" />
        </div>
      </div>
    );
  }

  return (
    <div className="pack-export-step">
      {head}
      {active && <FlavorsPanel setup={setup} open={panels.flavors} onPanel={onPanel} onEdit={onEdit} />}
      <ModsPanel
        setup={setup}
        tree={tree}
        icons={icons}
        active={active}
        choices={choices}
        query={modQuery}
        onQuery={setModQuery}
        open={panels.mods}
        onPanel={onPanel}
        onEdit={onEdit}
      />
      <FilesPanel setup={setup} tree={tree} query={fileQuery} onQuery={setFileQuery} open={panels.files} onPanel={onPanel} onEdit={onEdit} />
    </div>
  );
}
