// The current skin texture of each account, for the avatars; lives as long as the page.

const textures = new Map<string, string>();
const listeners: (() => void)[] = [];

function notify(): void {
  for (const listener of [...listeners]) listener();
}

/** Stores (or with no URL deletes) an account's texture; listeners hear only of real changes. */
export function setFaceTexture(accountId: string, url: string | null | undefined): void {
  if (url) {
    if (textures.get(accountId) === url) return;
    textures.set(accountId, url);
  } else {
    if (!textures.has(accountId)) return;
    textures.delete(accountId);
  }
  notify();
}

export function getFaceTexture(accountId: string): string | undefined {
  return textures.get(accountId);
}

/** Adds a listener, called with no arguments after every change; returns its removal. */
export function subscribeFaceTextures(listener: () => void): () => void {
  listeners.push(listener);
  return () => {
    const index = listeners.indexOf(listener);
    if (index >= 0) listeners.splice(index, 1);
  };
}
