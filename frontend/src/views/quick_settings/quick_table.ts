// The settings that can be pinned to the play view, in the picker's order, with the condition
// under which each applies to an instance.
import type { ComponentType } from "react";
import type { Instance } from "../../api/types";
import type { QuickControlProps } from "./control_props";
import { BranchControl } from "./branch_control";
import { FlavorControl, flavorsChangeable } from "./flavor_control";
import { JavaControl } from "./java_control";
import { MemoryControl } from "./memory_control";
import { ModpackActions } from "./modpack_actions";
import { ResolutionControl } from "./resolution_control";
import {
  JvmArgsControl,
  NotesControl,
  OpenSettingsControl,
  PostExitControl,
  PreLaunchControl,
  ShowNewsControl,
  ShowPlayersControl,
  TagsControl,
} from "./text_controls";

export interface QuickSetting {
  id: string;
  labelKey: string;
  applies: (instance: Instance) => boolean;
  /** The control carries its own label. */
  selfLabeled: boolean;
  Control: ComponentType<QuickControlProps>;
}

const always = () => true;
const packKind = (instance: Instance) => instance.pack?.kind ?? "none";
const featured = (instance: Instance) => instance.featured === true;

export const quickSettings: readonly QuickSetting[] = [
  { id: "max_memory", labelKey: "instanceSettings.memory.title", applies: always, selfLabeled: false, Control: MemoryControl },
  { id: "java", labelKey: "instanceSettings.java.title", applies: always, selfLabeled: false, Control: JavaControl },
  { id: "resolution", labelKey: "settings.window.size", applies: always, selfLabeled: false, Control: ResolutionControl },
  {
    id: "modpack_actions",
    labelKey: "instanceSettings.modpack.title",
    applies: (instance) => packKind(instance) !== "none",
    selfLabeled: false,
    Control: ModpackActions,
  },
  {
    id: "branch",
    labelKey: "addInstance.branch",
    applies: (instance) => packKind(instance) === "packwiz",
    selfLabeled: false,
    Control: BranchControl,
  },
  { id: "flavors", labelKey: "quickSettings.flavors", applies: flavorsChangeable, selfLabeled: false, Control: FlavorControl },
  { id: "show_news", labelKey: "instanceSettings.feeds.showNews", applies: featured, selfLabeled: true, Control: ShowNewsControl },
  {
    id: "show_playercount",
    labelKey: "instanceSettings.feeds.showPlayers",
    applies: featured,
    selfLabeled: true,
    Control: ShowPlayersControl,
  },
  { id: "jvm_args", labelKey: "instanceSettings.jvm.title", applies: always, selfLabeled: false, Control: JvmArgsControl },
  { id: "pre_launch_command", labelKey: "instanceSettings.commands.pre", applies: always, selfLabeled: false, Control: PreLaunchControl },
  { id: "post_exit_command", labelKey: "instanceSettings.commands.post", applies: always, selfLabeled: false, Control: PostExitControl },
  { id: "notes", labelKey: "instanceSettings.details.notes", applies: always, selfLabeled: false, Control: NotesControl },
  { id: "tags", labelKey: "instanceSettings.details.tags", applies: always, selfLabeled: false, Control: TagsControl },
  { id: "open_settings", labelKey: "quickSettings.fullSettings", applies: always, selfLabeled: false, Control: OpenSettingsControl },
];

/** The table's settings that apply to the instance, in table order (the picker's rows). */
export function applicableQuickSettings(instance: Instance): QuickSetting[] {
  return quickSettings.filter((setting) => setting.applies(instance));
}

/** The pinned settings that exist and apply, in pin order; the others stay pinned but unseen. */
export function pinnedQuickSettings(instance: Instance): QuickSetting[] {
  const pinned = Array.isArray(instance.pinned_settings) ? instance.pinned_settings : [];
  const shown: QuickSetting[] = [];
  for (const id of pinned) {
    const setting = quickSettings.find((entry) => entry.id === id);
    if (setting && setting.applies(instance) && !shown.includes(setting)) shown.push(setting);
  }
  return shown;
}
