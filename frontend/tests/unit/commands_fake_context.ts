// A command context over plain data: records toasts and the root actions, and answers the back-end
// calls from a table of functions (a rejected promise stands for a refused command). It speaks
// English, whatever the settings say.
import { vi } from "vitest";
import type { AccountStore, Instance, LauncherSettings } from "../../src/api/types";
import { englishWords } from "../../src/commands/command_words";
import type { CommandContext } from "../../src/store/command_context";

export interface FakeSetup {
  instances?: Instance[];
  selectedId?: string | null;
  settings?: LauncherSettings | null;
  accounts?: AccountStore;
  running?: string[];
  featuredEnabled?: boolean;
  api?: Record<string, (...args: never[]) => unknown>;
}

export function fakeContext(setup: FakeSetup = {}) {
  const toasts: { message: string; kind: string }[] = [];
  const state = {
    instances: setup.instances ?? [],
    selectedId: setup.selectedId ?? null,
    settings: setup.settings === undefined ? ({} as LauncherSettings) : setup.settings,
    accounts: setup.accounts ?? { accounts: [], selected: null },
  };
  const api = Object.fromEntries(Object.entries(setup.api ?? {}).map(([name, answer]) => [name, vi.fn(answer)]));
  const ctx = {
    api: api as unknown as CommandContext["api"],
    toast: (message: string, kind = "info") => toasts.push({ message, kind }),
    t: englishWords,
    state: () => ({
      ...state,
      instance: state.instances.find((instance) => instance.id === state.selectedId) ?? null,
      runningIds: new Set(setup.running ?? []),
      skinsAvailable: false,
      featuredEnabled: setup.featuredEnabled ?? true,
    }),
    nav: vi.fn(),
    selectInstance: vi.fn((id: string) => {
      state.selectedId = id;
    }),
    play: vi.fn(),
    stop: vi.fn(),
    applySettings: vi.fn((change: Partial<LauncherSettings>) => {
      if (state.settings) state.settings = { ...state.settings, ...change };
    }),
    saveInstance: vi.fn(),
    refreshInstances: vi.fn(),
    openModal: vi.fn(),
    startMsLogin: vi.fn(),
  } satisfies CommandContext;
  return { ctx, toasts, api, state };
}
