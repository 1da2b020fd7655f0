// The download watcher's bookkeeping: which files to skip, how big each was at the last poll and
// how often its import failed. A file is taken as finished once two polls in a row saw the same
// size and time, so a download still being written is not imported early.
import { isCancelled } from "../../../components/browse";
import type { DownloadEntry } from "./browser_types";

export const pollInterval = 1200;
export const maxAttempts = 3;

export interface WatcherDeps {
  /** Lists the files of the folders; a failure counts as none. */
  scan(folders: string[]): Promise<DownloadEntry[]>;
  /** Imports one file under its progress toasts; fails with the back end's text. */
  importFile(path: string): Promise<void>;
  onImported(): void;
  /** The third failed attempt of one file (not a cancellation). */
  onGaveUp(path: string): void;
  /** Something shown changed: folders, watching or importing. */
  onChange(): void;
}

export interface WatcherView {
  folders: string[];
  watching: boolean;
  importing: boolean;
}

export class DownloadWatcher {
  private folders: string[] = [];
  private watching = false;
  private importing = false;
  private closed = false;
  private scanning = false;
  private timer: ReturnType<typeof setInterval> | null = null;
  private readonly ignored = new Set<string>();
  private readonly seen = new Map<string, { size: number; time: number }>();
  private readonly attempts = new Map<string, number>();

  constructor(private readonly deps: WatcherDeps) {}

  view(): WatcherView {
    return { folders: [...this.folders], watching: this.watching, importing: this.importing };
  }

  setFolders(folders: readonly string[]): void {
    this.folders = [...folders];
    this.schedule();
    this.deps.onChange();
  }

  private async scan(folders: string[]): Promise<DownloadEntry[]> {
    try {
      return await this.deps.scan(folders);
    } catch {
      return [];
    }
  }

  /** "Continue to download page": what is already there is not the download we wait for. */
  async start(): Promise<void> {
    const present = await this.scan(this.folders);
    if (this.closed) return;
    for (const [, path] of present) this.ignored.add(path);
    this.seen.clear();
    this.attempts.clear();
    this.watching = true;
    this.schedule();
    this.deps.onChange();
  }

  /** Adds a folder not yet listed; answers the new list, or null when it was listed. */
  async addFolder(folder: string): Promise<string[] | null> {
    if (this.folders.includes(folder)) return null;
    if (this.watching) {
      for (const [, path] of await this.scan([folder])) this.ignored.add(path);
    }
    if (this.closed || this.folders.includes(folder)) return null;
    this.setFolders([...this.folders, folder]);
    return [...this.folders];
  }

  private schedule(): void {
    const wanted = this.watching && !this.closed && this.folders.length > 0;
    if (wanted && this.timer === null) {
      this.timer = setInterval(() => void this.poll(), pollInterval);
      void this.poll();
    } else if (!wanted && this.timer !== null) {
      clearInterval(this.timer);
      this.timer = null;
    }
  }

  async poll(): Promise<void> {
    if (this.scanning || !this.watching || this.closed) return;
    this.scanning = true;
    let entries: DownloadEntry[];
    try {
      entries = await this.scan(this.folders);
    } finally {
      this.scanning = false;
    }
    if (!this.watching || this.closed) return;
    for (const [, path, size, time] of entries) {
      if (this.ignored.has(path) || size === 0) continue;
      const before = this.seen.get(path);
      this.seen.set(path, { size, time });
      if (before && before.size === size && before.time === time) {
        void this.importPath(path);
        return;
      }
    }
  }

  /** Imports a finished file (also one the user chose); a second import waits for the first. */
  async importPath(path: string): Promise<void> {
    if (this.importing || this.closed) return;
    this.importing = true;
    this.deps.onChange();
    try {
      await this.deps.importFile(path);
    } catch (failure) {
      this.failed(path, failure);
      return;
    } finally {
      this.importing = false;
      if (!this.closed) this.deps.onChange();
    }
    this.close();
    this.deps.onImported();
  }

  private failed(path: string, failure: unknown): void {
    const count = (this.attempts.get(path) ?? 0) + 1;
    this.attempts.set(path, count);
    this.seen.delete(path);
    const cancelled = isCancelled(failure);
    if (cancelled || count >= maxAttempts) this.ignored.add(path);
    if (!cancelled && count === maxAttempts) this.deps.onGaveUp(path);
  }

  /** Mounting again after a close (a remount of the same dialog) resumes watching. */
  open(): void {
    this.closed = false;
    this.schedule();
  }

  close(): void {
    this.closed = true;
    this.watching = false;
    this.schedule();
  }
}
