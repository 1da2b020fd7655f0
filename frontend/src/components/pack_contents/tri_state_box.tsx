// A selection box of three states: empty, a dash (some of what it stands for), a check.
import { Check, Minus } from "lucide-react";
import type { TriState } from "./contents_rules";

export function TriStateBox({ state }: { state: TriState }) {
  return (
    <span className={`tri-box tri-box-${state}`} data-state={state} aria-hidden="true">
      {state === "all" && <Check size={11} strokeWidth={3} />}
      {state === "some" && <Minus size={11} strokeWidth={3} />}
    </span>
  );
}
