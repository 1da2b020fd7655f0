// A root without React for the handler tests: the real store and actions over the shell double,
// in English, with two instances of which "a" is selected.
import { vi } from "vitest";
import type { LauncherSettings } from "../../src/api/types";
import { createRootActions } from "../../src/store/actions";
import type { EventDeps } from "../../src/root/events";
import { createRootStore, initialRootState, type RootState } from "../../src/store/state";
import { rootTranslator } from "../../src/store/texts";
import { installShellDouble, wholeAnswers, type Answer, type ShellDouble } from "./shell_double";
import { answerOf, instanceRecord, settingsOf } from "./records";

// Locked to their packs, as the back end makes an instance and as the store reads one without the key.
export const instanceA = instanceRecord({ id: "a", name: "Pack A", modpack_locked: true });
export const instanceB = instanceRecord({ id: "b", name: "Pack B", modpack_locked: true });

export interface TestRoot extends EventDeps {
  shell: ShellDouble;
  answers: Record<string, Answer>;
}

export function testRoot(
  state: Partial<RootState> = {},
  settings: Partial<LauncherSettings> = {},
  answers: Record<string, Answer> = {},
): TestRoot {
  const table: Record<string, Answer> = {
    get_instances: () => [instanceA, instanceB],
    modpack_status: () => answerOf("modpack_status", { installed_version: "1" }),
    set_active_instance: () => null,
    start_microsoft_login: () => null,
    delete_instance: () => null,
    cancel_op: () => null,
    launch: () => null,
    "plugin:window|minimize": () => null,
    "plugin:window|unminimize": () => null,
    "plugin:window|set_focus": () => null,
    "plugin:window|close": () => null,
    ...answers,
  };
  const shell = installShellDouble(wholeAnswers(table));
  const store = createRootStore({
    ...initialRootState,
    instances: [instanceA, instanceB],
    selectedId: "a",
    settings: settingsOf({ locale: "en", ...settings }),
    ...state,
  });
  const actions = createRootActions(store);
  return { store, actions, text: rootTranslator(store), shell, answers: table };
}

/** Retries until the check passes; the limit only bounds a broken run. */
export const eventually = <T>(check: () => T) => vi.waitFor(check, { timeout: 10_000, interval: 2 });

/** Lets every pending answer of the shell double arrive. */
export const answered = () => new Promise((done) => setTimeout(done, 0));
