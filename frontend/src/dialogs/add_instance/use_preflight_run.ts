// A pending pack's run through the preflight: the question to the back end, the step that its
// answer calls for, the manual downloads, and the hand-over. Every new pack, leave and stop starts
// a new generation; answers for an older one are dropped.
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { PickerGroup } from "../../components/flavor_picker";
import { storedFolders } from "../../views/settings/settings_rules";
import { askPreflight, neededByHand, type BlockedFile, type OptionalComponent, type PreflightAnswer } from "./preflight";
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

export interface PendingPackOptions {
  targets: PendingPackTargets;
  /** The watched folders the root holds, read when the manual-downloads step opens. */
  watchedFolders: () => unknown;
}

/** The step the preflight's answer asks for; none when it leaves nothing to choose. */
function stepFor(answer: PreflightAnswer): PackStep | null {
  if (answer.kind === "flavors") return answer.groups.length === 0 ? null : { kind: "flavors", groups: answer.groups };
  return answer.components.length === 0 ? null : { kind: "optional", components: answer.components };
}

/** The system's download folder as the folders to watch, when the user has none stored. */
const defaultFolders = (): Promise<string[]> =>
  api.defaultDownloadDir().then(
    (folder) => (typeof folder === "string" && folder !== "" ? [folder] : []),
    () => [],
  );

/** Creates a packwiz pack's instance directly; only the answer of a current run reaches the targets. */
function createPackwiz(pack: PendingPack, chosen: string[], own: PendingPackTargets, current: () => boolean): Promise<void> {
  return finishPendingPack(pack, chosen, [], {
    ...own,
    onCreated: (instance) => current() && own.onCreated(instance),
    onError: (text) => current() && own.onError(text),
  });
}

/** The back end's progress of the preflight under way; `setStage(null)` clears it. */
function usePreflightStage() {
  const [stage, setStage] = useState<PreflightStage | null>(null);
  useEffect(() => {
    const off = api.onPreflightProgress((payload) => setStage(payload));
    return () => void off.then((stop) => stop());
  }, []);
  return [stage, setStage] as const;
}

export function usePreflightRun({ targets, watchedFolders }: PendingPackOptions) {
  const [pending, setPending] = useState<PendingPack | null>(null);
  const [step, setStep] = useState<PackStep | null>(null);
  const [stage, setStage] = usePreflightStage();
  const [busy, setBusy] = useState(false);
  const generation = useRef(0);
  // Read by answers that arrive after the render that asked.
  const pendingNow = useRef<PendingPack | null>(null);
  const blocked = useRef<BlockedFile[]>([]);
  const latest = useRef({ targets, watchedFolders });
  latest.current = { targets, watchedFolders };

  /** Holds `pack` (or none) from its start: no step, stage, blocked files or creation yet. */
  const reset = (pack: PendingPack | null) => {
    pendingNow.current = pack;
    blocked.current = [];
    setPending(pack);
    setStep(null);
    setStage(null);
    setBusy(false);
  };
  const clear = () => reset(null);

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
      await createPackwiz(pack, chosen, latest.current.targets, current);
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
      folders = await defaultFolders();
      if (!current()) return;
    }
    setStep({ kind: "blocked", needed, folders, chosen });
  };

  const start = (pack: PendingPack) => {
    const ticket = ++generation.current;
    reset(pack);
    askPreflight(pack).then(
      (answer) => {
        if (ticket !== generation.current) return;
        setStage(null);
        if (answer.kind === "optional") blocked.current = answer.blocked;
        const next = stepFor(answer);
        if (next === null) void finish([]);
        else setStep(next);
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
    hasPending: () => pendingNow.current !== null,
    start,
    finish: (chosen: string[]) => void finish(chosen),
    continueInstall(manual: ManualFile[]) {
      const pack = pendingNow.current;
      if (pack && step?.kind === "blocked") handOver(pack, step.chosen, manual);
    },
    leave: drop,
    /** Stops the preflight on the back end and drops the pack. */
    stop() {
      generation.current++;
      api.cancelOp("__preflight__").catch(() => undefined);
      clear();
    },
  };
}
