// The worlds screen and its hand-over from the root.
export { WorldsScreen, type WorldsScreenProps } from "./worlds_screen";
export { renderWorldsView } from "./worlds_view";
