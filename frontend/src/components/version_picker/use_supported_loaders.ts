// src/components/version_picker/use_supported_loaders.ts — the loaders that have a build for a
// game version, shared by the instance settings and the add-instance dialog: one cache for the
// whole page, so switching back to a version already asked about answers at once.
import { useEffect, useState } from "react";
import * as api from "../../api";

export interface SupportedLoaders {
  /** Loader ids (`neoforge` spelling), or null while unknown or when the look-up failed. */
  supported: string[] | null;
  loading: boolean;
}

/** Typing a version asks nothing until it has stood still this long. */
export const supportedLoadersDelay = 400;

const cache = new Map<string, string[]>();

function loaderIds(answer: unknown): string[] {
  return Array.isArray(answer) ? answer.filter((entry): entry is string => typeof entry === "string") : [];
}

export function useSupportedLoaders(minecraftVersion: string): SupportedLoaders {
  const [answer, setAnswer] = useState<{ version: string; supported: string[] | null } | null>(null);
  const [pending, setPending] = useState<string | null>(null);

  useEffect(() => {
    if (minecraftVersion === "" || cache.has(minecraftVersion)) return;
    let live = true;
    setPending(minecraftVersion);
    const timer = setTimeout(() => {
      api
        .supportedLoaders(minecraftVersion)
        .then((list) => {
          const ids = loaderIds(list);
          cache.set(minecraftVersion, ids);
          if (live) setAnswer({ version: minecraftVersion, supported: ids });
        })
        .catch(() => {
          if (live) setAnswer({ version: minecraftVersion, supported: null });
        })
        .finally(() => {
          if (live) setPending(null);
        });
    }, supportedLoadersDelay);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [minecraftVersion]);

  if (minecraftVersion === "") return { supported: null, loading: false };
  const cached = cache.get(minecraftVersion);
  if (cached) return { supported: cached, loading: false };
  return {
    supported: answer?.version === minecraftVersion ? answer.supported : null,
    loading: pending === minecraftVersion,
  };
}
