// The dialogs that commands and actions open by name; its own module, so that the actions and the
// command context can both name them without importing each other.
export type ModalName = "add-instance" | "about" | "log" | "ms-login";
