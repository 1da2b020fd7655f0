// Requests that reach the running launcher from outside: command lines and share links of later
// starts, the first start's own (asked for once both listeners are in place, so that none is
// lost or handled twice), and the pinned command lines offered to the back end as menu items.
import * as api from "../api";
import { onPinsChanged, pinnedMenuItems, runCommandLine } from "../commands";
import type { RootActions } from "../store/actions";
import type { CommandContext } from "../store/command_context";
import type { RootStore } from "../store/state";
import { subscriptionSet } from "./subscriptions";
import { failureText } from "../api/failure_text";

const ignore = () => undefined;

export function followOutsideRequests(store: RootStore, actions: RootActions, context: CommandContext): () => void {
  const runLine = (line: string) => {
    api.setFocus().catch(ignore);
    void runCommandLine(line, context);
  };
  const openShare = (input: string) => {
    api
      .resolvePackwizShare(input)
      .then((share) => {
        api.setFocus().catch(ignore);
        store.patch({ addInstanceOpen: true, importOnly: false, initialPackwiz: share });
      })
      .catch((failure) => actions.showError(failureText(failure)));
  };

  const subscriptions = subscriptionSet();
  const listening = Promise.all([
    subscriptions.add(api.onCliCommand(runLine)),
    subscriptions.add(api.onPackwizOpen((input) => input !== "" && openShare(input))),
  ]);
  void listening.then(() => {
    if (subscriptions.ended) return;
    api
      .cliReady()
      .then((first) => {
        if (subscriptions.ended) return;
        if (first.open) openShare(first.open);
        if (first.command && first.command.trim() !== "") runLine(first.command);
      })
      .catch(ignore);
  });

  const sendPins = () => void api.setMenuCommands(pinnedMenuItems()).catch(ignore);
  sendPins();
  const stopPins = onPinsChanged(sendPins);

  return () => {
    subscriptions.end();
    stopPins();
  };
}
