// The states of the two dialogs the root's state holds, named here so that the store does not
// reach up into the dialogs that draw them.
import type { LogUploadResult } from "../api/commands.generated";

/** The `upload_log` answer. */
export type LogUpload = LogUploadResult;

/** The root's sign-in state (`msLogin`); the dialog is mounted while it is set. */
export type MsLoginState =
  | { status: "starting" }
  | { status: "code"; user_code: string; verification_uri: string; message: string }
  | { status: "error"; message: string };
