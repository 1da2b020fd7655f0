// The compact layout's cards in two columns: even places left, odd places right.
import { Children, isValidElement, type ReactNode } from "react";

/** The present cards split by place: [left, right]. */
export function splitColumns<T>(cards: readonly T[]): [T[], T[]] {
  return [cards.filter((_, index) => index % 2 === 0), cards.filter((_, index) => index % 2 === 1)];
}

export function CardColumns({ children }: { children?: ReactNode }) {
  const present = Children.toArray(children).filter(isValidElement);
  const [left, right] = splitColumns(present);
  return (
    <div className="card-columns">
      <div className="card-column">{left}</div>
      <div className="card-column">{right}</div>
    </div>
  );
}
