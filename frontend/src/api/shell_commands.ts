// The desktop shell's own commands ("plugin:" + plugin + "|" + command), which the shell answers
// itself (app/shell/plugin_commands.cpp) without the back end's command table: their arguments and
// answers, typed here by hand beside the table's generated ones. They have no generated record,
// so the channel does not check their answers (ipc/channel.ts): a caller that depends on an
// answer's kind looks at it (api/shell.ts).

/** A file filter of the open dialog. */
export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface ShellCommands {
  "plugin:app|version": { args: Record<string, never>; answer: string };
  "plugin:dialog|open": {
    args: { options: { multiple?: boolean; directory?: boolean; title?: string; defaultPath?: string; filters?: DialogFilter[] } };
    /** The chosen path, the chosen paths with `multiple`, or null when cancelled. */
    answer: string | string[] | null;
  };
  "plugin:opener|open_url": { args: { url: string }; answer: null };
  "plugin:window|close": { args: Record<string, never>; answer: null };
  "plugin:window|is_maximized": { args: Record<string, never>; answer: boolean };
  "plugin:window|minimize": { args: Record<string, never>; answer: null };
  "plugin:window|set_focus": { args: Record<string, never>; answer: null };
  "plugin:window|toggle_maximize": { args: Record<string, never>; answer: null };
  "plugin:window|unminimize": { args: Record<string, never>; answer: null };
}
