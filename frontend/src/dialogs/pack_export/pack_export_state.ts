// The export dialog's state and its one reducer: the step walked to, the setup edited, the format
// and unsup switches with what they remove, and the layer on top.
import type { ExportConfig } from "../../api/commands.generated";
import type { ExportTree } from "../../components/pack_contents";
import type { PanelId, Panels } from "./contents_panels";
import type { ExportFormat } from "./export_formats";
import {
  defaultSelection,
  flavorLosses,
  formatLosses,
  initialSetup,
  newExportSetup,
  panelsForConfig,
  setupFromConfig,
  withFormat,
  withUnsupOff,
  type ExportSetup,
  type Loss,
} from "./export_setup";

export type Step = 0 | 1 | 2;

/** A switch that waits on the user's word because it removes something. */
export type PendingSwitch = { to: "format"; format: ExportFormat } | { to: "unsupOff" };

export type Layer =
  | { kind: "switch"; losses: Loss[]; change: PendingSwitch }
  | { kind: "discard" }
  | { kind: "delete"; config: ExportConfig }
  | { kind: "name"; title: string; initial: string };

export type SetupChange = Partial<ExportSetup> | ((current: ExportSetup) => Partial<ExportSetup>);

export interface ExportDialogState {
  setup: ExportSetup;
  step: Step;
  /** The last step change went forwards: the content slides in from the right. */
  forwards: boolean;
  panels: Panels;
  exporting: boolean;
  publicKey: string | null;
  layer: Layer | null;
}

export function initialExportState(defaultName: string): ExportDialogState {
  return {
    setup: initialSetup(defaultName),
    step: 0,
    forwards: true,
    panels: { flavors: true, mods: false, files: true },
    exporting: false,
    publicKey: null,
    layer: null,
  };
}

export type ExportAction =
  | { type: "edit"; change: SetupChange }
  | { type: "treeLoaded"; tree: ExportTree }
  | { type: "goTo"; step: Step }
  | { type: "opened"; config: ExportConfig }
  | { type: "startedNew"; defaultName: string; tree: ExportTree | null }
  | { type: "formatChosen"; format: ExportFormat }
  | { type: "unsupSwitched"; on: boolean }
  | { type: "switchConfirmed" }
  | { type: "layer"; layer: Layer | null }
  | { type: "exporting"; on: boolean }
  | { type: "publicKey"; key: string | null }
  | { type: "saved"; config: { id: string; name: string } }
  | { type: "removed"; id: string }
  | { type: "panel"; panel: PanelId; open: boolean };

const walked = (state: ExportDialogState, step: Step): ExportDialogState => ({ ...state, step, forwards: step > state.step });

const applied = (setup: ExportSetup, change: PendingSwitch) => (change.to === "format" ? withFormat(setup, change.format) : withUnsupOff(setup));

/** Applies a switch at once, or asks first when it removes something. */
function switched(state: ExportDialogState, losses: Loss[], change: PendingSwitch): ExportDialogState {
  if (losses.length === 0) return { ...state, setup: applied(state.setup, change) };
  return { ...state, layer: { kind: "switch", losses, change } };
}

export function exportReducer(state: ExportDialogState, action: ExportAction): ExportDialogState {
  switch (action.type) {
    case "edit": {
      const change = typeof action.change === "function" ? action.change(state.setup) : action.change;
      return { ...state, setup: { ...state.setup, ...change, dirty: true } };
    }
    case "treeLoaded":
      return { ...state, setup: { ...state.setup, ...defaultSelection(action.tree) } };
    case "goTo":
      return walked(state, action.step);
    case "opened": {
      const setup = setupFromConfig(action.config);
      return walked({ ...state, setup, panels: panelsForConfig(setup) }, 1);
    }
    case "startedNew":
      return walked({ ...state, setup: newExportSetup(action.defaultName, action.tree) }, 0);
    case "formatChosen":
      if (action.format === state.setup.format) return state;
      return switched(state, formatLosses(state.setup, action.format), { to: "format", format: action.format });
    case "unsupSwitched":
      if (action.on) return exportReducer(state, { type: "edit", change: { unsup: true } });
      return switched(state, flavorLosses(state.setup), { to: "unsupOff" });
    case "switchConfirmed":
      if (state.layer?.kind !== "switch") return state;
      return { ...state, setup: applied(state.setup, state.layer.change), layer: null };
    case "layer":
      return { ...state, layer: action.layer };
    case "exporting":
      return { ...state, exporting: action.on };
    case "publicKey":
      return { ...state, publicKey: action.key };
    case "saved":
      return { ...state, setup: { ...state.setup, config: action.config, dirty: false } };
    case "removed":
      return state.setup.config?.id === action.id ? { ...state, setup: { ...state.setup, config: null } } : state;
    case "panel":
      return { ...state, panels: { ...state.panels, [action.panel]: action.open } };
  }
}
