// The pending pack as the dialog drives it: its run through the preflight, and the question
// whether to cancel it that Escape, the backdrop and the close button ask.
import { useState } from "react";
import type { ManualFile, PendingPack } from "./pending_pack";
import { usePreflightRun, type PackStep, type PendingPackOptions, type PreflightStage } from "./use_preflight_run";

export interface PendingPackPipeline {
  pending: PendingPack | null;
  /** None while the preflight runs. */
  step: PackStep | null;
  stage: PreflightStage | null;
  /** A packwiz instance is being created. */
  busy: boolean;
  confirmingCancel: boolean;
  /** Whether a pack is on its way now, for handlers that outlive the render. */
  hasPending(): boolean;
  start(pack: PendingPack): void;
  /** The choices of the flavor or optional step (or none). */
  finish(chosen: string[]): void;
  /** The manual-downloads step found every file. */
  continueInstall(manual: ManualFile[]): void;
  leave(): void;
  askCancel(): void;
  keepGoing(): void;
  /** Stops the preflight and drops the pack; the caller closes the dialog. */
  cancel(): void;
  /** Escape; false when no pack is on its way (the dialog closes). */
  escape(): boolean;
  /** A press on the backdrop; false when no pack is on its way (the dialog closes). */
  backdrop(): boolean;
}

export function usePendingPack(options: PendingPackOptions): PendingPackPipeline {
  const run = usePreflightRun(options);
  const [confirmingCancel, setConfirmingCancel] = useState(false);
  const { pending, step } = run;

  return {
    pending,
    step,
    stage: run.stage,
    busy: run.busy,
    confirmingCancel,
    hasPending: run.hasPending,
    start: run.start,
    finish: run.finish,
    continueInstall: run.continueInstall,
    leave: run.leave,
    askCancel: () => setConfirmingCancel(true),
    keepGoing: () => setConfirmingCancel(false),
    cancel() {
      run.stop();
      setConfirmingCancel(false);
    },
    escape() {
      if (confirmingCancel) setConfirmingCancel(false);
      else if (pending !== null && step === null) setConfirmingCancel(true);
      else if (step !== null) run.leave();
      else return false;
      return true;
    },
    backdrop() {
      if (pending === null && !confirmingCancel) return false;
      // While the preflight runs the backdrop does nothing; once a step shows it asks first.
      if (step !== null) setConfirmingCancel(true);
      return true;
    },
  };
}
