// Converting an installed schematic under a progress toast of its own operation id. Several
// conversions may run at once; each follows only the events of its own id.
import { cancelSchematicOperation, convertSchematic } from "../../api/schematics";
import { onSchematicProgress } from "../../api/events";
import { downloadPercent, isCancelled, makeOperationId } from "../../components/browse";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import type { TFunction } from "../../i18n";
import { plainErrorLine } from "../../api/plain_error";
import { failureText } from "../../api/failure_text";

/** Operation ids made here fall back to this prefix where the web view has no random UUIDs. */
export const operationPrefix = "schematic";

export type ConversionOutcome = { kind: "converted" } | { kind: "cancelled" } | { kind: "failed"; message: string };

export interface ConversionTarget {
  instanceId: string;
  path: string;
  title: string;
  format: string;
}

/**
 * Runs `convert_schematic`; the success toast and a failure's error toast are shown here, a
 * cancellation stays silent. The toast and the subscription end with the command.
 */
export async function runConversion({ instanceId, path, title, format }: ConversionTarget, t: TFunction): Promise<ConversionOutcome> {
  const operationId = makeOperationId(operationPrefix);
  const key = `${operationId}:convert`;
  const message = t("schematics.convertingToast", { title, format });
  const cancel = () => {
    void cancelSchematicOperation(operationId).catch(() => undefined);
  };
  progressToast(key, message, null, cancel);
  const unsubscribe = await onSchematicProgress((payload) => {
    if (payload.operation_id !== operationId) return;
    progressToast(key, message, downloadPercent(payload.current, payload.total), cancel);
  }).catch(() => () => undefined);
  try {
    await convertSchematic(instanceId, path, format, operationId);
    toast(t("schematics.convertedToast", { title, format }), "success");
    return { kind: "converted" };
  } catch (failure) {
    if (isCancelled(failure)) return { kind: "cancelled" };
    const text = failureText(failure);
    const plain = plainErrorLine(text, t);
    toast(plain ?? text, "error", plain !== null ? text : undefined);
    return { kind: "failed", message: text };
  } finally {
    unsubscribe();
    dismissToast(key);
  }
}
