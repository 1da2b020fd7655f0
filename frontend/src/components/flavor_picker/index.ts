// The flavor picker of unsup packs and the rules it shares with its callers.
export { FlavorPicker, type FlavorPickerProps } from "./flavor_picker";
export {
  chosenIds,
  readFlavorGroups,
  startSelection,
  type PickerChoice,
  type PickerGroup,
  type FlavorSelection,
} from "./flavor_rules";
