// The main area: the error banner, the view's one-time introduction, in the advanced layout the
// instance tab bar above an instance view, and the view itself, re-created when it changes.
import { useState } from "react";
import { InstanceTabBar } from "../chrome/sidebar";
import { TabIntro } from "../chrome/tab_intro";
import { useT } from "../i18n";
import { selectedInstance } from "../store/derived";
import { ErrorBanner } from "./error_banner";
import { plainErrorLine, type PlainErrorContext } from "../api/plain_error";
import type { RootStore } from "../store/state";
import { viewTable } from "./view_table";
import type { ViewHandOff } from "../store/view_types";
import { needsInstance } from "../store/views";

/** What the banner's failure is about: what the failure named, else the selected instance. */
function bannerContext(state: ViewHandOff["state"]): PlainErrorContext {
  const instance = selectedInstance(state);
  return {
    minecraftVersion: instance?.minecraft_version ?? null,
    loader: instance?.loader ?? null,
    packName: instance?.name ?? null,
    ...state.errorAbout,
  };
}

export function MainArea({ store, hand }: { store: RootStore; hand: ViewHandOff }) {
  const { state } = hand;
  const t = useT();
  const { view, selectedId } = state;
  const tabbed = state.settings?.advanced_mode === true && needsInstance(view) && selectedId !== null;
  const render = viewTable[view];
  const viewKey = tabbed ? `${view}:${selectedId}` : view;
  // The window's first screen stands at once; a view that replaces another one animates in.
  const [firstKey, setFirstKey] = useState<string | null>(viewKey);
  if (firstKey !== null && viewKey !== firstKey) setFirstKey(null);
  const entering = firstKey !== viewKey;

  return (
    <main className="main-area" data-view={view}>
      {state.error !== null && (
        <ErrorBanner
          text={state.error}
          plain={plainErrorLine(state.error, t, bannerContext(state))}
          expanded={state.errorExpanded}
          onToggle={() => store.patch((current) => ({ errorExpanded: !current.errorExpanded }))}
          onClose={() => store.patch({ error: null, errorExpanded: false, errorAbout: null })}
        />
      )}
      {state.tabIntroView === view && <TabIntro view={view} onClose={() => store.patch({ tabIntroView: null })} />}
      {tabbed && (
        <InstanceTabBar
          view={view}
          schematicsAvailable={state.schematicsAvailable}
          onChange={(next) =>
            store.patch(next === "instance-settings" ? { view: next, settingsInstanceId: selectedId } : { view: next })
          }
        />
      )}
      {/* Keyed so that a view starts afresh on every change (and per instance under the tabs). */}
      <div key={viewKey} className={entering ? "main-view view-anim" : "main-view"}>
        {render?.(hand)}
      </div>
    </main>
  );
}
