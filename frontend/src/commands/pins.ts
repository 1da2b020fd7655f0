// Pinned command lines: kept in the page's storage, announced by a window event on every write,
// and offered to the back end as menu items.
import { readStoredJson, writeStored } from "../storage";
import { resolveCommandLine } from "./parse";
import { canonicalText } from "./command_text";
import type { CommandDef } from "./types";

export const pinsKey = "lx.cmd.pins";
export const pinsEvent = "lx:cmd-pins";

/** The stored pins; a missing or malformed value reads as none. */
export function readPins(): string[] {
  const stored = readStoredJson<unknown>(pinsKey);
  return Array.isArray(stored) ? stored.filter((pin): pin is string => typeof pin === "string") : [];
}

/** Stores the pins and announces them; a refused write is dropped without an event. */
export function writePins(pins: readonly string[]): void {
  if (writeStored(pinsKey, JSON.stringify(pins))) window.dispatchEvent(new Event(pinsEvent));
}

/** Calls the listener with the pins after every change, also one made in another window. */
export function onPinsChanged(listener: (pins: string[]) => void): () => void {
  const own = () => listener(readPins());
  const storage = (event: StorageEvent) => {
    if (event.key === pinsKey || event.key === null) listener(readPins());
  };
  window.addEventListener(pinsEvent, own);
  window.addEventListener("storage", storage);
  return () => {
    window.removeEventListener(pinsEvent, own);
    window.removeEventListener("storage", storage);
  };
}

/** The pin is exactly the command's canonical text (any case), so it reads as the summary. */
export function isExactPin(pin: string, command: CommandDef): boolean {
  return pin.trim().toLowerCase() === canonicalText(command).toLowerCase();
}

/** The pin's own text, without its slash, for a pin that carries arguments. */
export function pinText(pin: string): string {
  const trimmed = pin.trim();
  return trimmed.startsWith("/") ? trimmed.slice(1) : trimmed;
}

/** The menu items for `set_menu_commands`: the pins that name a command, in pin order. */
export function pinnedMenuItems(pins: readonly string[] = readPins()): { id: string; label: string }[] {
  return pins.flatMap((pin) => {
    const resolved = resolveCommandLine(pin);
    if (!resolved || "error" in resolved) return [];
    return [{ id: pin, label: isExactPin(pin, resolved.command) ? resolved.command.summary : pinText(pin) }];
  });
}
