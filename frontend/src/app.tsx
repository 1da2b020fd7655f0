// The root: owns the state that more than one view needs, loads it at start-up, keeps it current
// from the back end's events, keeps the views that cannot be shown out of sight, and lays out the
// window's regions with the dialogs, the toasts and the tooltips above them.
import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import * as api from "./api";
import { TitleBar } from "./chrome/title_bar";
import { useFocusBase } from "./components/focus_layer";
import { ToastStack } from "./components/toasts";
import { TooltipLayer } from "./components/widgets";
import { LanguageProvider } from "./i18n";
import { createRootActions } from "./store/actions";
import { createCommandContext } from "./store/command_context";
import { MainArea } from "./root/main_area";
import { prefetchWhenIdle } from "./root/prefetch";
import { RootDialogs } from "./root/root_dialogs";
import { RootSidebar } from "./root/root_sidebar";
import { useAppearance } from "./root/use_appearance";
import { useFirstScreen } from "./root/use_first_screen";
import { useRootFollowers, type RootParts } from "./root/use_root_followers";
import { useRootKeys } from "./root/use_root_keys";
import { useSelectionFacts } from "./root/use_selection_facts";
import { useViewUpkeep } from "./root/use_view_upkeep";
import { createRootStore } from "./store/state";
import { rootTranslator, shownLocale, shownPseudo } from "./store/texts";

export type { RootState } from "./store/state";

/** The store, the actions and the command context: made once, for the root's whole life. */
function useRoot(): RootParts {
  const [root] = useState(() => {
    const store = createRootStore();
    const actions = createRootActions(store);
    return { store, actions, context: createCommandContext(store, actions), text: rootTranslator(store) };
  });
  return root;
}

export function App() {
  // Outside the shell (a plain browser) the same layout shows, but nothing is loaded or called.
  const inShell = useMemo(() => api.isDesktopShell(), []);
  const root = useRoot();
  const { store, actions, context, text } = root;
  const state = useSyncExternalStore(store.subscribe, store.get);
  // The window's regions lie under every dialog: inert while one is open.
  const baseRef = useFocusBase();

  const drawn = useFirstScreen(inShell, store, text);
  const polls = useRootFollowers(inShell, root);
  // The skin viewer's script is fetched ahead of need, while the page is idle.
  useEffect(() => prefetchWhenIdle(() => import("skinview3d")), []);
  useSelectionFacts(inShell, state, store);
  useViewUpkeep(state, store, actions);
  useRootKeys(store, actions);
  const { settings } = state;
  useAppearance(settings);

  if (!drawn) return null;
  return (
    <LanguageProvider locale={shownLocale(settings)} pseudo={shownPseudo(settings)}>
      <div ref={baseRef} className="app-shell">
        <TitleBar />
        <div className="app-body">
          <RootSidebar state={state} store={store} actions={actions} />
          <MainArea store={store} hand={{ state, actions, embedded: settings?.advanced_mode === true, polls }} />
        </div>
      </div>
      <RootDialogs state={state} store={store} actions={actions} context={context} />
      <ToastStack />
      <TooltipLayer />
    </LanguageProvider>
  );
}
