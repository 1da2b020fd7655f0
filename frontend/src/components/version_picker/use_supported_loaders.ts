// src/components/version_picker/use_supported_loaders.ts — the loaders that have a build for a
// game version, shared by the instance settings and the add-instance dialog: one cache for the
// whole page, so switching back to a version already asked about answers at once. A loader the
// list leaves out is asked for its own builds once more: a list that cannot be fetched fails
// there, and such a loader is unreachable rather than without a build.
import { useCallback, useEffect, useState } from "react";
import * as api from "../../api";

export interface SupportedLoaders {
  /** Loader ids (`neoforge` spelling), or null while unknown or when the look-up failed. */
  supported: string[] | null;
  /** Loaders left out because their service could not be reached, not for want of a build. */
  unreachable: string[];
  loading: boolean;
  /** Forgets the answer for this version and asks again. */
  retry: () => void;
}

/** Typing a version asks nothing until it has stood still this long. */
export const supportedLoadersDelay = 400;

const moddedLoaders = ["fabric", "quilt", "forge", "neoforge"] as const;

interface Answer {
  supported: string[];
  unreachable: string[];
}

const cache = new Map<string, Answer>();

async function lookUp(minecraftVersion: string): Promise<Answer> {
  const supported = await api.supportedLoaders(minecraftVersion);
  const missing = moddedLoaders.filter((id) => !supported.includes(id));
  const reached = await Promise.all(
    missing.map((id) =>
      api.loaderVersions(id, minecraftVersion).then(
        () => true,
        () => false,
      ),
    ),
  );
  return { supported, unreachable: missing.filter((_, at) => !reached[at]) };
}

export function useSupportedLoaders(minecraftVersion: string): SupportedLoaders {
  const [answer, setAnswer] = useState<{ version: string; supported: string[] | null; unreachable: string[] } | null>(null);
  const [pending, setPending] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    if (minecraftVersion === "" || cache.has(minecraftVersion)) return;
    let live = true;
    setPending(minecraftVersion);
    const timer = setTimeout(() => {
      lookUp(minecraftVersion)
        .then((found) => {
          cache.set(minecraftVersion, found);
          if (live) setAnswer({ version: minecraftVersion, ...found });
        })
        .catch(() => {
          if (live) setAnswer({ version: minecraftVersion, supported: null, unreachable: [] });
        })
        .finally(() => {
          if (live) setPending(null);
        });
    }, supportedLoadersDelay);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [minecraftVersion, attempt]);

  const retry = useCallback(() => {
    cache.delete(minecraftVersion);
    setAnswer(null);
    setAttempt((count) => count + 1);
  }, [minecraftVersion]);

  if (minecraftVersion === "") return { supported: null, unreachable: [], loading: false, retry };
  const cached = cache.get(minecraftVersion);
  if (cached) return { ...cached, loading: false, retry };
  const current = answer?.version === minecraftVersion ? answer : null;
  return {
    supported: current?.supported ?? null,
    unreachable: current?.unreachable ?? [],
    loading: pending === minecraftVersion,
    retry,
  };
}
