// The check that symbolic links can be made, run before every action that makes them. Made once
// by the root; the record of the last probe lives as long as the root, and once links were found
// supported no later check asks again until a probe is forced.
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import * as api from "../../api";
import type { SymlinkSupport } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { failureText } from "../../api/failure_text";
import { SymlinkSetupDialog } from "./symlink_setup_dialog";

/** The probe's answer; an empty error counts as none. */
export function readSymlinkSupport(answer: SymlinkSupport): SymlinkSupport {
  return { ...answer, error: answer.error || null };
}

export interface SymlinkCheck {
  /** True when links can be made; false when the set-up dialog opened or the probe failed. */
  ensureSymlinkSupport: () => Promise<boolean>;
  symlinkSetupModal: ReactNode;
}

export function useSymlinkSupport(globalFilesEnabled: boolean, onDisableGlobalFiles?: () => void): SymlinkCheck {
  const record = useRef<SymlinkSupport | null>(null);
  const probes = useRef(0);
  const [checking, setChecking] = useState(false);
  const [open, setOpen] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const check = useCallback(async (force: boolean): Promise<boolean> => {
    if (!api.isDesktopShell()) return true;
    if (!force && record.current?.supported) return true;
    probes.current += 1;
    setChecking(true);
    try {
      const support = readSymlinkSupport(await api.globalFilesSymlinkSupport());
      record.current = support;
      setError(support.error);
      // Only Windows can be set up to allow links; elsewhere a refusal shows in the action itself.
      if (support.windows && !support.supported) {
        setOpen(true);
        return false;
      }
      return true;
    } catch (failure) {
      toast(failureText(failure), "error");
      return false;
    } finally {
      probes.current -= 1;
      if (probes.current === 0) setChecking(false);
    }
  }, []);

  // Switching Global Files on (or starting with them on) probes afresh.
  useEffect(() => {
    if (globalFilesEnabled) void check(true);
  }, [globalFilesEnabled, check]);

  const ensureSymlinkSupport = useCallback(() => check(false), [check]);
  const retry = useCallback(() => check(true), [check]);

  return {
    ensureSymlinkSupport,
    symlinkSetupModal: (
      <SymlinkSetupDialog
        open={open}
        checking={checking}
        error={error}
        onClose={() => setOpen(false)}
        onRetry={retry}
        onDisableGlobalFiles={onDisableGlobalFiles}
      />
    ),
  };
}
