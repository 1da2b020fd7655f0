// What the command language and the palette act through: one object made once by the root,
// whose members read the root's latest state at call time.
import * as Api from "../api";
import type { AccountStore, Instance, LauncherSettings, QuickPlay } from "../api/types";
import { toast, type ToastKind } from "../components/toasts";
import type { TFunction } from "../i18n";
import type { RootActions } from "./actions";
import type { ModalName } from "./modal_names";
import { selectedInstance, skinsAvailable } from "./derived";
import { featuredEnabled } from "./selection";
import type { RootStore } from "./state";
import { rootTranslator } from "./texts";
import type { ViewId } from "./views";

export interface CommandState {
  instances: Instance[];
  selectedId: string | null;
  instance: Instance | null;
  settings: LauncherSettings | null;
  accounts: AccountStore;
  runningIds: ReadonlySet<string>;
  skinsAvailable: boolean;
  featuredEnabled: boolean;
}

export interface CommandContext {
  api: typeof Api;
  toast: (message: string, kind?: ToastKind) => void;
  /** The results' words, in the page's language at the moment of the call. */
  t: TFunction;
  state: () => CommandState;
  nav: (view: ViewId) => void;
  selectInstance: (id: string) => void;
  play: (id: string, quickPlay: QuickPlay | null) => void;
  stop: () => void;
  applySettings: (change: Partial<LauncherSettings>) => void;
  saveInstance: (instance: Instance) => void;
  refreshInstances: () => void;
  openModal: (name: ModalName) => void;
  startMsLogin: () => void;
}

/** The one context of the root, made at mount: every member reads the newest state when called. */
export function createCommandContext(store: RootStore, actions: RootActions): CommandContext {
  return {
    api: Api,
    toast,
    t: rootTranslator(store),
    state() {
      const current = store.get();
      return {
        instances: current.instances,
        selectedId: current.selectedId,
        instance: selectedInstance(current),
        settings: current.settings,
        accounts: current.accounts,
        runningIds: current.runningIds,
        skinsAvailable: skinsAvailable(current),
        featuredEnabled: featuredEnabled(current.settings),
      };
    },
    nav: (view) => actions.nav(view),
    selectInstance: (id) => actions.selectInstance(id),
    play: (id, quickPlay) => actions.requestPlay(id, quickPlay),
    stop: () => actions.stop(),
    // A failed save is ignored: the shown settings keep the change.
    applySettings: (change) => actions.changeSettings(change, "ignore"),
    saveInstance: (instance) => actions.saveInstance(instance),
    refreshInstances: () => void actions.refreshInstances(),
    openModal: (name) => actions.openModal(name),
    startMsLogin: () => actions.startMsLogin(),
  };
}
