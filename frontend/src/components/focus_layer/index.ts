// Keyboard focus in layers: what the player sees on top holds the focus, what lies under is inert.
export { isTabKey, layerLevels, type LayerLevel } from "./focus_rules";
export { layerLevelOf, moveFocusFrom, useFocusBase, useFocusLayer } from "./use_focus_layer";
