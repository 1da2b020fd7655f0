// The play screen and the root's hand-over to it.
export type { PlayScreenProps } from "./play_props";
export { PlayScreen } from "./play_screen";
export { renderPlay } from "./play_view";
