// Subscriptions to the back end's events. Each takes a handler for the payload and resolves, once
// registered, to the function that ends the subscription.
import { listen } from "../ipc/channel";
import type { InstanceProgress } from "./types";

type Unsubscribe = () => void;

function subscribe<T>(event: string) {
  return (handler: (payload: T) => void): Promise<Unsubscribe> =>
    Promise.resolve(listen(event, (payload) => handler(payload as T)));
}

export const onMicrosoftAuth = subscribe<Record<string, unknown>>("auth://microsoft");
/** The payload is the instance id. */
export const onLaunchStarted = subscribe<string>("launch://started");
export const onLaunchProgress = subscribe<InstanceProgress>("launch://progress");
export const onLaunchExited = subscribe<Record<string, unknown>>("launch://exited");
export const onUpdaterProgress = subscribe<Record<string, unknown>>("updater://progress");
/** The payload is the command line of a later start. */
export const onCliCommand = subscribe<string>("cli://command");
/** The payload is a link of the application's scheme or the path of a share file. */
export const onPackwizOpen = subscribe<string>("packwiz://open");
export const onModpackProgress = subscribe<InstanceProgress>("modpack://progress");
export const onModpackDone = subscribe<Record<string, unknown>>("modpack://done");
export const onPackStarted = subscribe<Record<string, unknown>>("pack://started");
export const onPackProgress = subscribe<InstanceProgress>("pack://progress");
export const onPackDone = subscribe<Record<string, unknown>>("pack://done");
export const onPreflightProgress = subscribe<Record<string, unknown>>("pack://preflight");
export const onContentProgress = subscribe<Record<string, unknown>>("content://progress");
export const onPublishProgress = subscribe<Record<string, unknown>>("publish://progress");
export const onSchematicProgress = subscribe<Record<string, unknown>>("schematic://progress");
