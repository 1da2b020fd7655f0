// The play view and the root's hand-over to it.
export { PlayView, type PlayViewProps } from "./play_view";
export { renderPlay } from "./play_entry";
