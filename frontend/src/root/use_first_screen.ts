// The start-up load, once: nothing is drawn until it has answered (or a short wait has passed), so
// the first screen that paints is the one with the player's data, not an empty frame before it.
import { useEffect, useState } from "react";
import * as api from "../api";
import type { TFunction } from "../i18n";
import type { RootStore } from "../store/state";
import { autoUpdate } from "./auto_update";
import { loadFirstScreenFonts } from "./first_screen_fonts";
import { applyFirstStartMark } from "./first_start";
import { loadStartup } from "./startup";

const ignore = () => undefined;

// How long the window may stay empty while the start-up load is answered; a slower back end gets
// the frame without its data first.
const kFirstScreenWaitMs = 500;

/** Whether the window may be drawn yet. Outside the shell it is drawn at once and nothing loads. */
export function useFirstScreen(inShell: boolean, store: RootStore, text: TFunction): boolean {
  const { patch } = store;
  const [drawn, setDrawn] = useState(!inShell);

  useEffect(() => {
    if (!inShell) return;
    let gone = false;
    let waited = 0;
    const waiting = new Promise<void>((resolve) => {
      waited = window.setTimeout(resolve, kFirstScreenWaitMs);
    });
    void waiting.then(() => {
      if (!gone) setDrawn(true);
    });
    applyFirstStartMark();
    // The faces load alongside the data; neither holds the window empty past the wait.
    const fonts = Promise.race([loadFirstScreenFonts(), waiting]);
    void loadStartup(api).then(async (outcome) => {
      await fonts;
      if (gone) return;
      window.clearTimeout(waited);
      setDrawn(true);
      if (!outcome.ok) {
        patch({ error: outcome.error });
        return;
      }
      const loaded = outcome.state;
      if (loaded.saveSettings) api.saveSettings(loaded.settings).catch(ignore);
      patch({
        instances: loaded.instances,
        accounts: loaded.accounts,
        appVersion: loaded.appVersion,
        featured: loaded.featured,
        selectedId: loaded.selectedId,
        runningIds: new Set(loaded.runningIds),
        changelog: loaded.changelog,
        settings: loaded.settings,
        onboardingOpen: loaded.openOnboarding,
      });
      void autoUpdate(store, text);
    });
    return () => {
      gone = true;
      window.clearTimeout(waited);
    };
  }, [inShell, store, patch, text]);

  return drawn;
}
