// A stand-in for the desktop shell: records every request and answers from a table, one
// microtask later, as the shell would answer from its own thread.
import { answerShapes } from "../../src/api/commands.generated";
import { receiveEvent, receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { completed } from "./records";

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

/** `value` completed to the whole record that `cmd` answers (a shell command's answer as it is). */
export const wholeAnswer = (cmd: string, value: unknown): unknown =>
  Object.hasOwn(answerShapes, cmd) ? completed(answerShapes[cmd as keyof typeof answerShapes], value) : value;

/**
 * The same table of answers, each answer completed to its command's whole record (records.ts)
 * as the back end writes it: the keys a case gives, the others neutral. Answers put into the
 * table later are completed too; a shell command's answer, a failure and a value of the wrong
 * kind are handed on as they are.
 */
export function wholeAnswers<T extends Record<string, Answer>>(answers: T): T {
  return new Proxy(answers, {
    get(table, cmd, receiver) {
      const answer: unknown = Reflect.get(table, cmd, receiver);
      if (typeof cmd !== "string" || typeof answer !== "function") return answer;
      return (args: Record<string, unknown>) => {
        const value: unknown = answer(args);
        return value instanceof Promise ? value.then((settled: unknown) => wholeAnswer(cmd, settled)) : wholeAnswer(cmd, value);
      };
    },
  });
}
