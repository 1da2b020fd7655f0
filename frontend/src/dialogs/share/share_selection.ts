// What the shared pack contains: the selection read from the share's saved configuration, the
// editor's state with the mods it has already seen, and the configuration written before publishing.
import type { ExportConfig, ExportSelection, PackShare } from "../../api/commands.generated";
import { collectDefaultSelected, type ExportTree } from "../../components/pack_contents";
import {
  buildSelection,
  defaultVersion,
  initialSetup,
  setupFromConfig,
  signingActive,
  unsupActive,
  type ExportSetup,
} from "../pack_export/export_setup";
import { shareTexts } from "../../i18n/fixed_texts";

/** The share's selection with the mods the editor has seen, and its configuration's unsup keys. */
export type ShareSelection = ExportSelection & Pick<ExportConfig, "unsup" | "sign" | "sign_format">;

/** The share's configuration (by its id, else the first packwiz one) as the editor's start. */
export function initialSelectionOf(configs: readonly ExportConfig[], share: PackShare | null): ShareSelection | null {
  const found =
    (share && share.config_id !== "" ? configs.find((config) => config.id === share.config_id) : undefined) ??
    configs.find((config) => config.format === "packwiz");
  if (!found) return null;
  const setup = setupFromConfig(found);
  return {
    mods: [...setup.mods],
    files: [...setup.files],
    known_mods: found.selection.known_mods,
    optional: setup.optional,
    flavor_groups: [...setup.groups],
    flavor_assignments: setup.assignments as Record<string, string[]>,
    unsup: setup.unsup,
    sign: setup.sign,
    sign_format: setup.signFormat,
  };
}

/** The editor's state: the export dialog's setup (always packwiz) and the mods seen so far. */
export interface EditorState {
  setup: ExportSetup;
  known: ReadonlySet<string>;
}

/** Before the first tree: the initial selection, or flavors on and nothing chosen yet. */
export function editorStart(initial: ShareSelection | null): EditorState {
  const base = initialSetup("");
  if (initial === null) return { setup: { ...base, unsup: true }, known: new Set() };
  return {
    setup: {
      ...base,
      mods: new Set(initial.mods),
      files: new Set(initial.files),
      optional: initial.optional,
      unsup: initial.unsup,
      sign: initial.sign,
      signFormat: initial.sign_format === "ed25519" ? "ed25519" : "signify",
      groups: initial.flavor_groups,
      assignments: initial.flavor_assignments,
    },
    known: new Set(initial.known_mods),
  };
}

/**
 * A tree arrives. The first one without an initial selection picks the enabled mods and the
 * default files; otherwise every mod not seen before is selected, so that mods installed since the
 * last share go into it. An empty list of seen mods (an older configuration) counts every mod as seen.
 */
export function withTree(state: EditorState, tree: ExportTree, first: boolean, hadInitial: boolean): EditorState {
  const current = tree.mods.map((mod) => mod.path);
  if (first && !hadInitial) {
    return {
      setup: {
        ...state.setup,
        mods: new Set(tree.mods.filter((mod) => mod.enabled).map((mod) => mod.path)),
        files: new Set(collectDefaultSelected(tree.files)),
      },
      known: new Set(current),
    };
  }
  const known = first && state.known.size === 0 ? new Set(current) : state.known;
  const fresh = current.filter((path) => !known.has(path));
  const mods = new Set(state.setup.mods);
  for (const path of fresh) mods.add(path);
  return { setup: { ...state.setup, mods }, known: new Set([...known, ...current]) };
}

export function selectionOf(state: EditorState): ShareSelection {
  const built = buildSelection(state.setup);
  return {
    ...built,
    known_mods: [...state.known],
    unsup: unsupActive(state.setup),
    sign: signingActive(state.setup),
    sign_format: state.setup.signFormat,
  };
}

/** The share's export configuration; `id` empty makes a new one. */
export function shareConfigPayload(instanceName: string, id: string, selection: ShareSelection): ExportConfig {
  const { unsup, sign, sign_format } = selection;
  const fields = {
    mods: selection.mods,
    files: selection.files,
    known_mods: selection.known_mods,
    optional: selection.optional,
    flavor_groups: selection.flavor_groups,
    flavor_assignments: selection.flavor_assignments,
  };
  return {
    id,
    name: instanceName + shareTexts.configSuffix,
    format: "packwiz",
    pack_name: instanceName,
    author: "",
    version: defaultVersion,
    selection: fields,
    created_at: 0,
    unsup,
    sign,
    sign_format,
  };
}
