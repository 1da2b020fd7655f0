// Keyboard focus in layers: what the player sees on top holds the focus, what lies under is inert.
export { layerLevels, type LayerLevel } from "./focus_rules";
export { useFocusBase, useFocusLayer } from "./use_focus_layer";
