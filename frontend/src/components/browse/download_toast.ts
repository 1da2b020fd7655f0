// Runs a content download under a progress toast of its own operation id, with a cancel action.
import { cancelOp } from "../../api/app";
import { onContentProgress } from "../../api/events";
import { dismissToast, progressToast } from "../toasts";
import { makeOperationId } from "../operation_ids";

/** Whole per cent, at most 100; none while the total is unknown. */
export function downloadPercent(current: number, total: number): number | null {
  if (!(total > 0)) return null;
  return Math.min(100, Math.round((current / total) * 100));
}

/**
 * The job receives the operation id to send as `operationId`; its result or failure is handed
 * back. A cancelled job fails with a text containing "cancel" (see `isCancelled`).
 */
export async function runWithDownloadToast<T>(title: string, job: (operationId: string) => Promise<T>): Promise<T> {
  const operationId = makeOperationId("content");
  const key = `${operationId}:download`;
  const message = `Downloading ${title}`;
  const cancel = () => {
    void cancelOp(operationId).catch(() => undefined);
  };
  const unsubscribe = await onContentProgress((payload) => {
    if (payload.operation_id !== operationId) return;
    progressToast(key, message, downloadPercent(payload.current, payload.total), cancel);
  }).catch(() => () => undefined);
  progressToast(key, message, null, cancel);
  try {
    return await job(operationId);
  } finally {
    unsubscribe();
    dismissToast(key);
  }
}
