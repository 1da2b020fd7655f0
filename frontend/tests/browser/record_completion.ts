// What the shell double (shell_double.js) writes its answers and events with: each value
// completed to the whole record of its command or event from the generated shapes, as the back
// end's codec writes every field of a record (tests/unit/records.ts). The browser harness bundles
// this module before the double.
import { answerShapes, eventShapes } from "../../src/api/commands.generated";
import { completed } from "../unit/records";

declare global {
  interface Window {
    __shellRecords?: { answer(cmd: string, value: unknown): unknown; payload(event: string, value: unknown): unknown };
  }
}

window.__shellRecords = {
  answer: (cmd, value) => (Object.hasOwn(answerShapes, cmd) ? completed(answerShapes[cmd as keyof typeof answerShapes], value) : value),
  payload: (event, value) => (Object.hasOwn(eventShapes, event) ? completed(eventShapes[event as keyof typeof eventShapes], value) : value),
};
