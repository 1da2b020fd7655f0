// The page's subscriptions are checked against the back end's event table when the tests are
// type-checked (the build's tsc): each @ts-expect-error below fails that check as soon as the
// line it marks stops being an error.
import { describe, expect, it } from "vitest";
import { subscribe } from "../../src/api/events";
import { listen, receiveEvent } from "../../src/ipc/channel";
import { launchExitedOf } from "./records";

describe("event types", () => {
  it("refuses an event the table lacks and a payload field its record lacks", async () => {
    const seen: unknown[] = [];
    // @ts-expect-error: the table has no such event
    void subscribe("launch://finished");
    // @ts-expect-error: nor does the channel take one
    listen("modpack://finished", () => undefined);
    const stop = await subscribe("launch://exited")((exited) => {
      // @ts-expect-error: an exit has no `exit_code` field
      seen.push(exited.exit_code);
      seen.push(exited.code);
    });
    // A string payload is a string; a tagged record narrows by its tag.
    const stopStarted = listen("launch://started", (id) => seen.push(id.toUpperCase()));
    const stopAuth = listen("auth://microsoft", (auth) => {
      // @ts-expect-error: only the code phase carries a user code
      seen.push(auth.user_code);
      if (auth.phase === "code") seen.push(auth.user_code);
    });
    receiveEvent("launch://exited", launchExitedOf({ instance_id: "a", code: 3 }));
    receiveEvent("launch://started", "a");
    receiveEvent("auth://microsoft", { phase: "code", user_code: "ABCD", verification_uri: "https://x", message: "Go" });
    stop();
    stopStarted();
    stopAuth();
    expect(seen).toEqual([undefined, 3, "A", "ABCD", "ABCD"]);
  });
});
