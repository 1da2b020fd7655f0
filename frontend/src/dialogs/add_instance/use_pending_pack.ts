// The pending pack's way through the preflight: the question to the back end, the step that its
// answer calls for, the manual downloads, and the hand-over. Every new pack, leave and cancel
// starts a new generation; answers for an older one are dropped.
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { PickerGroup } from "../../components/flavor_picker";
import { storedFolders } from "../../views/settings/settings_rules";
import { askPreflight, neededByHand, type BlockedFile, type OptionalComponent } from "./preflight";
import { finishPendingPack, type ManualFile, type PendingPack, type PendingPackTargets } from "./pending_pack";

export type PackStep =
  | { kind: "flavors"; groups: PickerGroup[] }
  | { kind: "optional"; components: OptionalComponent[] }
  | { kind: "blocked"; needed: BlockedFile[]; folders: string[]; chosen: string[] };

/** The latest `pack://preflight` payload. */
export interface PreflightStage {
  stage: string;
  current: number;
  total: number;
}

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

export interface PendingPackOptions {
  targets: PendingPackTargets;
  /** The watched folders the root holds, read when the manual-downloads step opens. */
  watchedFolders: () => unknown;
}

export function usePendingPack({ targets, watchedFolders }: PendingPackOptions): PendingPackPipeline {
  const [pending, setPending] = useState<PendingPack | null>(null);
  const [step, setStep] = useState<PackStep | null>(null);
  const [stage, setStage] = useState<PreflightStage | null>(null);
  const [busy, setBusy] = useState(false);
  const [confirmingCancel, setConfirmingCancel] = useState(false);
  const generation = useRef(0);
  // Read by answers that arrive after the render that asked.
  const pendingNow = useRef<PendingPack | null>(null);
  const blocked = useRef<BlockedFile[]>([]);
  const latest = useRef({ targets, watchedFolders });
  latest.current = { targets, watchedFolders };

  useEffect(() => {
    const off = api.onPreflightProgress((payload) => setStage(payload));
    return () => void off.then((stop) => stop());
  }, []);

  const clear = () => {
    pendingNow.current = null;
    blocked.current = [];
    setPending(null);
    setStep(null);
    setStage(null);
    setBusy(false);
  };

  const drop = () => {
    generation.current++;
    clear();
  };

  const handOver = (pack: PendingPack, chosen: string[], manual: ManualFile[]) => {
    void finishPendingPack(pack, chosen, manual, latest.current.targets);
    clear();
  };

  const finish = async (chosen: string[]) => {
    const pack = pendingNow.current;
    if (!pack) return;
    const ticket = generation.current;
    const current = () => ticket === generation.current;
    if (pack.kind === "packwiz") {
      setBusy(true);
      const { targets: own } = latest.current;
      await finishPendingPack(pack, chosen, [], {
        ...own,
        onCreated: (instance) => current() && own.onCreated(instance),
        onError: (text) => current() && own.onError(text),
      });
      if (current()) clear();
      return;
    }
    const needed = neededByHand(blocked.current, chosen);
    if (needed.length === 0) {
      handOver(pack, chosen, []);
      return;
    }
    let folders = storedFolders(latest.current.watchedFolders());
    if (folders.length === 0) {
      const fallback = await api.defaultDownloadDir().catch(() => null);
      if (!current()) return;
      if (typeof fallback === "string" && fallback !== "") folders = [fallback];
    }
    setStep({ kind: "blocked", needed, folders, chosen });
  };

  const start = (pack: PendingPack) => {
    const ticket = ++generation.current;
    pendingNow.current = pack;
    blocked.current = [];
    setPending(pack);
    setStep(null);
    setStage(null);
    setBusy(false);
    askPreflight(pack).then(
      (answer) => {
        if (ticket !== generation.current) return;
        setStage(null);
        if (answer.kind === "flavors") {
          if (answer.groups.length === 0) void finish([]);
          else setStep({ kind: "flavors", groups: answer.groups });
          return;
        }
        blocked.current = answer.blocked;
        if (answer.components.length === 0) void finish([]);
        else setStep({ kind: "optional", components: answer.components });
      },
      // A pack whose preflight fails still installs, without choices and without manual files.
      () => {
        if (ticket !== generation.current) return;
        setStage(null);
        void finish([]);
      },
    );
  };

  return {
    pending,
    step,
    stage,
    busy,
    confirmingCancel,
    hasPending: () => pendingNow.current !== null,
    start,
    finish: (chosen) => void finish(chosen),
    continueInstall(manual) {
      const pack = pendingNow.current;
      if (pack && step?.kind === "blocked") handOver(pack, step.chosen, manual);
    },
    leave: drop,
    askCancel: () => setConfirmingCancel(true),
    keepGoing: () => setConfirmingCancel(false),
    cancel() {
      generation.current++;
      api.cancelOp("__preflight__").catch(() => undefined);
      clear();
      setConfirmingCancel(false);
    },
    escape() {
      if (confirmingCancel) setConfirmingCancel(false);
      else if (pending !== null && step === null) setConfirmingCancel(true);
      else if (step !== null) drop();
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
