// Subscriptions to the back end's events, each a row of its Events table. Each takes a listener
// of the event's payload and resolves, once registered, to the function that ends the
// subscription.
import { listen, type EventName, type EventPayload } from "../ipc/channel";

export type { EventName, EventPayload };

type Unsubscribe = () => void;

/**
 * The subscription to one event: its listener is handed the payload the table gives it, checked
 * against the event's record by the channel before it is handed over.
 */
export function subscribe<E extends EventName>(event: E) {
  return (listener: (payload: EventPayload<E>) => void): Promise<Unsubscribe> => Promise.resolve(listen(event, listener));
}

export const onMicrosoftAuth = subscribe("auth://microsoft");
/** The payload is the instance id. */
export const onLaunchStarted = subscribe("launch://started");
export const onLaunchProgress = subscribe("launch://progress");
export const onLaunchExited = subscribe("launch://exited");
export const onUpdaterProgress = subscribe("updater://progress");
/** The payload is the command line of a later start. */
export const onCliCommand = subscribe("cli://command");
/** The payload is a link of the application's scheme or the path of a share file. */
export const onPackwizOpen = subscribe("packwiz://open");
export const onModpackProgress = subscribe("modpack://progress");
export const onModpackDone = subscribe("modpack://done");
export const onPackStarted = subscribe("pack://started");
export const onPackProgress = subscribe("pack://progress");
export const onPackDone = subscribe("pack://done");
export const onPreflightProgress = subscribe("pack://preflight");
export const onContentProgress = subscribe("content://progress");
export const onPublishProgress = subscribe("publish://progress");
export const onSchematicProgress = subscribe("schematic://progress");
