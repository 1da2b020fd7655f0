// The play screen and the root's hand-over to it.
export { PlayScreen, type PlayScreenProps } from "./play_screen";
export { renderPlay } from "./play_view";
