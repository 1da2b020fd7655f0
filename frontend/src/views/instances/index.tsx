// The `instances` view as the root's table draws it.
import type { ViewHandOff } from "../../store/view_types";
import { openWithDroppedPack } from "./dropped_pack";
import { instanceListActions, instanceListInputs } from "./hand_off";
import { InstancesScreen } from "./instances_screen";

export { InstanceCard, type InstanceCardProps } from "./instance_card";
export { builtinIcons, iconSource, InstanceImage, localImageUrl, type InstanceImageProps } from "./instance_image";
export { InstancesScreen, type InstancesScreenProps } from "./instances_screen";
export { loaderLabel, type InstanceFolder } from "./sections";

export function renderInstancesView({ state, actions }: ViewHandOff) {
  const advanced = state.settings?.advanced_mode === true;
  return (
    <InstancesScreen
      {...instanceListInputs(state)}
      {...instanceListActions(actions, advanced)}
      onAdd={() => actions.openModal("add-instance")}
      onImportFile={(file) => void openWithDroppedPack(actions, file)}
    />
  );
}
