// The page's local storage, guarded: a storage that refuses access reads as absent and drops
// writes, so that no view breaks on it.

function store(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

/** The stored text; null when absent; `onFailure` when the storage cannot be read. */
export function readStored(key: string, onFailure: string | null = null): string | null {
  try {
    const storage = store();
    return storage ? storage.getItem(key) : onFailure;
  } catch {
    return onFailure;
  }
}

/** Stores a text; false when the storage refused it. */
export function writeStored(key: string, value: string): boolean {
  try {
    const storage = store();
    if (!storage) return false;
    storage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeStored(key: string): void {
  try {
    store()?.removeItem(key);
  } catch {
    // A storage that refuses access keeps nothing to remove.
  }
}

/** Parsed JSON of a stored text; null when absent, unreadable or not JSON. */
export function readStoredJson<T>(key: string): T | null {
  const text = readStored(key);
  if (text === null) return null;
  try {
    return JSON.parse(text) as T;
  } catch {
    return null;
  }
}
