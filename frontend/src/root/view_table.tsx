// The root's one table from view id to what the main area shows for it. An empty entry leaves the
// main area blank below the error banner and the introduction. The play view, the first screen,
// comes with the page; every other view's script is fetched when it is first shown.
import { renderPlay } from "../views/play/play_view";
import { onFirstUse } from "./on_first_use";
import type { ViewHandOff, ViewRender } from "../store/view_types";
import type { ViewId } from "../store/views";

function fetchedView(load: () => Promise<ViewRender>): ViewRender {
  const View = onFirstUse(async () => {
    const render = await load();
    return ({ hand }: { hand: ViewHandOff }) => render(hand);
  });
  return (hand) => <View hand={hand} />;
}

export const viewTable: Readonly<Record<ViewId, ViewRender | null>> = {
  play: renderPlay,
  instances: fetchedView(async () => (await import("../views/instances")).renderInstancesView),
  "instance-settings": fetchedView(async () => {
    const { InstanceSettingsView } = await import("../views/instance_settings/instance_settings_view");
    return (hand) => <InstanceSettingsView {...hand} />;
  }),
  settings: fetchedView(async () => (await import("../views/settings/settings_view")).settingsView),
  skin: fetchedView(async () => (await import("../views/skin/skin_view")).renderSkinView),
  mods: fetchedView(async () => (await import("../views/content")).renderContentView),
  worlds: fetchedView(async () => (await import("../views/worlds")).renderWorldsView),
  servers: fetchedView(async () => (await import("../views/servers")).renderServersView),
  screenshots: fetchedView(async () => (await import("../views/screenshots")).renderScreenshotsView),
  schematics: fetchedView(async () => (await import("../views/schematics")).renderSchematicsView),
  "global-files": fetchedView(async () => (await import("../views/global_files")).renderGlobalFilesView),
};
