import { describe, expect, it } from "vitest";
import { initialShareState, shareReducer, type ShareAction, type ShareState } from "../../src/dialogs/share/share_dialog_state";
import { emptyParams } from "../../src/dialogs/share/share_params";
import { shareOf } from "./records";

const live = shareOf({ provider: "gitlab", repo_url: "https://example.invalid/a/b" });
const facts = { size_kb: 1, file_count: 2, private: false, pushed_at: null, stargazers: 0, forks: 0 };
const progress = { stage: "pushing", file: "", done_bytes: 1, total_bytes: 2 };
const run = (actions: ShareAction[], from: ShareState = initialShareState(live, null)) => actions.reduce(shareReducer, from);

describe("initialShareState", () => {
  it("takes the host of the share held, GitHub's without one, and keeps the cached difference", () => {
    expect(initialShareState(live, null).host).toBe("gitlab");
    const fresh = initialShareState(null, [{ path: "a", status: "added" }]);
    expect(fresh).toMatchObject({ host: "github", token: "unknown", remember: true, tab: "content", diff: [{ path: "a", status: "added" }] });
  });
});

describe("shareReducer", () => {
  it.each<[string, ShareAction[], Partial<ShareState>]>([
    ["tabs slide forwards, then back", [{ type: "tabChosen", tab: "diff" }, { type: "tabChosen", tab: "details" }], { tab: "details", forwards: false }],
    ["the same tab again counts as forwards", [{ type: "tabChosen", tab: "content" }], { tab: "content", forwards: true }],
    ["facts that cannot be read fail", [{ type: "factsLoading" }, { type: "factsRead", facts: null }], { facts: null, factsFailed: true, loadingFacts: false }],
    ["facts read clear the failure", [{ type: "factsRead", facts: null }, { type: "factsRead", facts }], { facts, factsFailed: false }],
    ["a failed difference keeps the one shown", [{ type: "diffRead", diff: [] }, { type: "diffLoading" }, { type: "diffFailed" }], { diff: [], diffFailed: true, loadingDiff: false }],
    [
      "a publish clears its embedded list and progress, and ends with no progress",
      [{ type: "publishNeedsConfirm", embedded: ["a.jar"] }, { type: "publishStarted" }, { type: "progress", progress }, { type: "publishEnded" }],
      { embedded: null, progress: null, publishing: false },
    ],
    [
      "a publish done leaves nothing pending and asks facts and difference afresh",
      [{ type: "pendingRead", pending: true }, { type: "factsRead", facts: null }, { type: "published" }],
      { pending: false, facts: null, factsFailed: false, diff: [] },
    ],
    ["an expired key is asked for again", [{ type: "input", input: { tokenInput: "old" } }, { type: "tokenRead", present: true }, { type: "keyExpired" }], { token: "no", tokenInput: "" }],
    ["a connected token clears the field", [{ type: "input", input: { tokenInput: "abc" } }, { type: "connected" }], { token: "yes", tokenInput: "" }],
    ["a host change asks for its token", [{ type: "tokenRead", present: true }, { type: "tokenAsked" }], { token: "unknown" }],
    ["a sync closes its overlay", [{ type: "input", input: { overlay: "sync" } }, { type: "syncStarted" }], { overlay: null, syncing: true }],
    [
      "a relink closes its overlay and clears the address",
      [{ type: "input", input: { overlay: "relink", relinkAddress: "x" } }, { type: "relinked" }],
      { overlay: null, relinkAddress: "" },
    ],
    ["a disconnect drops the share and its link", [{ type: "linkRead", link: "https://l" }, { type: "disconnected" }], { share: null, link: "" }],
    ["loaded settings are also the saved ones", [{ type: "paramsLoaded", params: { ...emptyParams, author: "A" } }], { params: { ...emptyParams, author: "A" }, savedParams: { ...emptyParams, author: "A" } }],
    [
      "saved settings drop the difference until asked again",
      [{ type: "diffRead", diff: [] }, { type: "paramsSaved", params: { ...emptyParams, author: "B" } }],
      { savedParams: { ...emptyParams, author: "B" }, diff: null },
    ],
  ])("%s", (_name, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });
});
