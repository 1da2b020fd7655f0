// A stand-in for the desktop shell: records every request and answers from a table, one
// microtask later, as the shell would answer from its own thread.
import { receiveEvent, receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";

/** Answers a request; throwing (a text) makes the call fail with that text; a promise answers when it settles. */
export type Answer = (args: Record<string, unknown>) => unknown;

export interface ShellDouble {
  requests: ShellRequest[];
  commands(): string[];
  argsOf(cmd: string): Record<string, unknown>[];
  emit(name: string, payload: unknown): void;
}

export function installShellDouble(answers: Record<string, Answer>): ShellDouble {
  const requests: ShellRequest[] = [];
  setTransport((request) => {
    requests.push(request);
    queueMicrotask(() => {
      const answer = answers[request.cmd];
      try {
        if (!answer) throw `no answer for ${request.cmd}`;
        const value = answer(request.args);
        if (value instanceof Promise) {
          value.then(
            (settled: unknown) => receiveReply(request.id, true, settled ?? null),
            (failure: unknown) => receiveReply(request.id, false, String(failure)),
          );
        } else {
          receiveReply(request.id, true, value ?? null);
        }
      } catch (failure) {
        receiveReply(request.id, false, String(failure));
      }
    });
  });
  return {
    requests,
    commands: () => requests.map((request) => request.cmd),
    argsOf: (cmd) => requests.filter((request) => request.cmd === cmd).map((request) => request.args),
    emit: receiveEvent,
  };
}
