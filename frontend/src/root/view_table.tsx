// The root's one table from view id to what the main area shows for it. An empty entry leaves the
// main area blank below the error banner and the introduction.
import type { ReactNode } from "react";
import type { RootActions } from "./actions";
import type { FeedPolls } from "./polls";
import type { RootState } from "./state";
import type { ViewId } from "./views";
import { settingsView } from "../views/settings/settings_view";
import { renderSkinView } from "../views/skin/skin_view";
import { InstanceSettingsView } from "../views/instance_settings/instance_settings_view";
import { renderPlay } from "../views/play/play_entry";
import { renderInstancesView } from "../views/instances";
import { renderContentView } from "../views/content";
import { renderScreenshotsView } from "../views/screenshots";
import { renderWorldsView } from "../views/worlds";
import { renderGlobalFilesView } from "../views/global_files";
import { renderServersView } from "../views/servers";
import { renderSchematicsView } from "../views/schematics";

/** What a view is drawn from: the root's state and actions, and whether it sits under the tab bar. */
export interface ViewHandOff {
  state: RootState;
  actions: RootActions;
  /** The advanced layout: the view stands under the instance tab bar or alone without its header. */
  embedded: boolean;
  /** The play view's refresh buttons; null outside the shell. */
  polls: FeedPolls | null;
}

export type ViewRender = (hand: ViewHandOff) => ReactNode;

export const viewTable: Readonly<Record<ViewId, ViewRender | null>> = {
  play: renderPlay,
  instances: renderInstancesView,
  "instance-settings": (hand) => <InstanceSettingsView {...hand} />,
  settings: settingsView,
  skin: renderSkinView,
  mods: renderContentView,
  worlds: renderWorldsView,
  servers: renderServersView,
  screenshots: renderScreenshotsView,
  schematics: renderSchematicsView,
  "global-files": renderGlobalFilesView,
};
