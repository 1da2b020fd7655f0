// What a windowed list draws: its cards, with spacers standing for the rows not drawn.
import type { ReactNode } from "react";
import type { WindowPart } from "./card_window";

const spacerClass = "lx-cards-spacer";

/** The list's children that are cards, in order: its spacers left out. */
export function cardChildren(list: Element): Element[] {
  return [...list.children].filter((child) => !child.classList.contains(spacerClass));
}

/**
 * One flat list of children, so that a card keeps its element (and its focus) when the run of
 * rows that holds it joins another.
 */
export function windowChildren(
  parts: readonly WindowPart[],
  drawn: readonly number[],
  columns: number,
  tag: "div" | "ul",
  renderItem: (index: number) => ReactNode,
): ReactNode[] {
  const children: ReactNode[] = [];
  let next = 0;
  parts.forEach((part, at) => {
    if (part.kind === "spacer") {
      const Spacer = tag === "ul" ? "li" : "div";
      children.push(<Spacer key={`\0spacer-${at}`} className={spacerClass} aria-hidden="true" style={{ height: part.height }} />);
      return;
    }
    for (; next < drawn.length && drawn[next] < part.end * columns; next++) children.push(renderItem(drawn[next]));
  });
  return children;
}
