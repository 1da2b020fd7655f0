// The servers screen of the selected instance.
export { ServersScreen, type ServersScreenProps } from "./servers_screen";
export { renderServersView } from "./servers_view";
