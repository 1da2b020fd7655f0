// The onboarding's decisions that need no screen: its steps, the memory buttons and the mark that
// keeps it from opening again.
import { writeStored } from "../../storage";

export const onboardingSteps = ["welcome", "language", "theme", "layout", "import", "featured", "ram", "rpc", "signin", "done"] as const;
export type OnboardingStep = (typeof onboardingSteps)[number];

export const memoryChoices = [2, 4, 6, 8] as const;

/** The button the stored default maximum stands for; none for a number not offered (3 GB). */
export function chosenGigabytes(maxMemoryMb: unknown): number | null {
  if (typeof maxMemoryMb !== "number" || !Number.isFinite(maxMemoryMb)) return null;
  const gigabytes = Math.round(maxMemoryMb / 1024);
  return (memoryChoices as readonly number[]).includes(gigabytes) ? gigabytes : null;
}

/**
 * Half the machine's memory between 2 and 8 GB; 4 GB when the web view reports none (WebKitGTK
 * never does). A number that is no button marks none.
 */
export function recommendedGigabytes(deviceMemory: unknown): number | null {
  const gigabytes =
    typeof deviceMemory === "number" && Number.isFinite(deviceMemory) && deviceMemory > 0
      ? Math.min(8, Math.max(2, Math.round(deviceMemory / 2)))
      : 4;
  return (memoryChoices as readonly number[]).includes(gigabytes) ? gigabytes : null;
}

/** The web view's device-memory figure, when it has one. */
export function deviceMemory(): unknown {
  return typeof navigator === "undefined" ? undefined : (navigator as { deviceMemory?: unknown }).deviceMemory;
}

/** Finishing: the mark is written (a refused write lets the wizard open at the next start). */
export function markOnboarded(): void {
  writeStored("lx-onboarded", "1");
}
