// The Java tab's data: the runtime list and each instance's Java status, kept for the rest of the
// run so that a return to the tab shows them at once while they refresh.
import type { JavaRuntime } from "../../api/commands.generated";

/** What the tab shows of a listed runtime. */
export type RuntimeChoice = Pick<JavaRuntime, "path" | "label" | "major">;

/** What the tab shows of an instance's `java_info`. */
export interface JavaStatus {
  system: Pick<JavaRuntime, "major" | "version"> | null;
  runtimes: Pick<JavaRuntime, "path" | "label">[];
}

let runtimeCache: RuntimeChoice[] | null = null;
const statusCache = new Map<string, JavaStatus>();

export const cachedRuntimes = () => runtimeCache;
export const rememberRuntimes = (list: RuntimeChoice[]) => {
  runtimeCache = list;
};
export const cachedStatus = (instanceId: string) => statusCache.get(instanceId) ?? null;
export const rememberStatus = (instanceId: string, status: JavaStatus) => {
  statusCache.set(instanceId, status);
};

/**
 * The "Which Java to use" entry the record shows: system, a listed runtime's path, custom, or
 * auto. A custom path that no listed runtime has shows as "Custom path…" with its field, so that
 * the user sees the path in use rather than an empty list.
 */
export function javaChoiceShown(policy: unknown, path: unknown, listed: readonly string[]): string {
  if (policy === "system") return "system";
  if (policy !== "custom") return "auto";
  return typeof path === "string" && listed.includes(path) ? path : "custom";
}

/** The keys a chosen entry saves; "auto" leaves the path as it was. */
export function javaChoiceChange(choice: string, pathText: string): Record<string, unknown> {
  if (choice === "auto") return { java_policy: "auto" };
  if (choice === "system") return { java_policy: "system" };
  if (choice === "custom") return { java_policy: "custom", java_path: pathText.trim() === "" ? null : pathText.trim() };
  return { java_policy: "custom", java_path: choice };
}

export const downloadMajors = [8, 17, 21, 25] as const;
