// A pack file dropped on an instance list: copied to the launcher's import folder (a web drop has
// no path), then the add-instance dialog opens with that copy.
import * as api from "../../api";
import type { RootActions } from "../../store/actions";
import { failureText } from "../../api/failure_text";

export async function openWithDroppedPack(
  actions: Pick<RootActions, "showError" | "openAddInstanceWith">,
  file: File,
): Promise<void> {
  try {
    actions.openAddInstanceWith(await api.writeTempPack(file.name, await file.arrayBuffer()));
  } catch (failure) {
    actions.showError(failureText(failure));
  }
}
