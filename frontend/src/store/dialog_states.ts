// The states of the two dialogs the root's state holds, named here so that the store does not
// reach up into the dialogs that draw them.

/** The `upload_log` answer. */
export interface LogUpload {
  url: string;
  id?: string;
  raw?: string;
  [field: string]: unknown;
}

/** The root's sign-in state (`msLogin`); the dialog is mounted while it is set. */
export type MsLoginState =
  | { status: "starting" }
  | { status: "code"; user_code: string; verification_uri: string; message: string }
  | { status: "error"; message: string };
