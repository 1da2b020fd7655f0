// The screenshots screen.
export { ScreenshotsScreen, type ScreenshotsScreenProps } from "./screenshots_screen";
export { renderScreenshotsView } from "./screenshots_view";
