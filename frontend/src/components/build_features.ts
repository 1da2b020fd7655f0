// What the build was made with: the page offers no choice that can only fail (a Microsoft sign-in
// without the build's client id, a Rich Presence without its Discord id).
import { useEffect, useState } from "react";
import * as api from "../api";
import type { BuildFeatures } from "../api/commands.generated";

export type { BuildFeatures };

/** Until the back end answers, and when it cannot: everything, as a full build has it. */
export const fullBuild: BuildFeatures = { microsoft_sign_in: true, discord_presence: true };

export type SignInChoice = "microsoft" | "offline";

/** The sign-in choices in the order shown: the one that works first. */
export function signInChoices(features: BuildFeatures): SignInChoice[] {
  return features.microsoft_sign_in ? ["microsoft", "offline"] : ["offline", "microsoft"];
}

/** The build's features, asked once per mount. */
export function useBuildFeatures(): BuildFeatures {
  const [features, setFeatures] = useState<BuildFeatures>(fullBuild);
  useEffect(() => {
    let live = true;
    api.buildFeatures().then(
      (answer) => {
        if (live && answer) setFeatures({ ...fullBuild, ...answer });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);
  return features;
}
