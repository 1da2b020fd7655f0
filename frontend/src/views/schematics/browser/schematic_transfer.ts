// A schematic download or import under progress toasts of its own operation id. The back end may
// convert the file after fetching it; its events then say `converting` and the toast follows.
import { cancelSchematicOperation } from "../../../api/schematics";
import { onSchematicProgress } from "../../../api/events";
import { downloadPercent, makeOperationId } from "../../../components/browse";
import { dismissToast, progressToast } from "../../../components/toasts";
import type { TFunction } from "../../../i18n";

/**
 * Runs the job with a fresh operation id; resolves or fails as the job does, after the
 * subscription has ended and both toasts are gone.
 */
export async function runSchematicTransfer(title: string, job: (operationId: string) => Promise<unknown>, t: TFunction): Promise<void> {
  const operationId = makeOperationId("schematic");
  const downloadKey = `${operationId}:download`;
  const convertKey = `${operationId}:convert`;
  const downloading = t("schematics.downloadingToast", { title });
  const converting = t("schematics.downloadConvertingToast", { title });
  const cancel = () => {
    void cancelSchematicOperation(operationId).catch(() => undefined);
  };
  let convertShown = false;
  const unsubscribe = await onSchematicProgress((payload) => {
    if (payload.operation_id !== operationId) return;
    const percent = downloadPercent(payload.current, payload.total);
    if (payload.phase === "converting") {
      if (!convertShown) dismissToast(downloadKey);
      convertShown = true;
      progressToast(convertKey, converting, percent, cancel);
    } else {
      progressToast(downloadKey, downloading, percent, cancel);
    }
  }).catch(() => () => undefined);
  progressToast(downloadKey, downloading, null, cancel);
  try {
    await job(operationId);
  } finally {
    unsubscribe();
    dismissToast(downloadKey);
    dismissToast(convertKey);
  }
}
