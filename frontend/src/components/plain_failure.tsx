// A failure shown in place (an error box, the sign-in dialog, an error toast): its plain first
// line in the page's language when its form is known, the exact text behind the expand; a text
// of no known form is shown as it is.
import { useState } from "react";
import { useT } from "../i18n";
import { plainErrorLine, type PlainErrorContext } from "../api/plain_error";
import "./plain_failure.css";

export interface PlainFailureProps {
  text: string;
  context?: PlainErrorContext;
}

export function PlainFailure({ text, context }: PlainFailureProps) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const plain = plainErrorLine(text, t, context);
  if (plain === null) return <span className="plain-failure-exact selectable">{text}</span>;
  return (
    <span className="plain-failure">
      <button type="button" className="plain-failure-line" title={t("error.toggleExpand")} aria-expanded={open} onClick={() => setOpen(!open)}>
        {plain}
      </button>
      {open && <span className="plain-failure-detail selectable">{text}</span>}
    </span>
  );
}
