// Two independent columns filled alternately, so that a tall item does not leave a hole beside it.
import { Children, type ReactNode } from "react";

export function TwoColumnLayout({ children }: { children?: ReactNode }) {
  // toArray drops null, undefined and booleans, the "empty" children of conditional markup.
  const items = Children.toArray(children);
  return (
    <div className="two-columns">
      <div className="two-columns-column">{items.filter((_, index) => index % 2 === 0)}</div>
      <div className="two-columns-column">{items.filter((_, index) => index % 2 === 1)}</div>
    </div>
  );
}
