// The content screen's list: skeleton rows while a first load runs, the empty text, or the rows
// the filters leave, drawn as a window over the list.
import { useMemo } from "react";
import { Skeleton } from "../../components/widgets";
import { useT } from "../../i18n";
import { ContentRow, type ContentRowProps } from "./content_row";
import type { InstalledContent } from "./content_types";
import type { ListGeometry } from "../instances/use_window_plan";
import { WindowedCards } from "../instances/windowed_cards";

const skeletonRows = 9;
/** A row's height until it is drawn: an item's own, with its borders. */
const rowEstimate = 56;

/** One row to a line, as far apart as the list's style sets them. */
function rowGeometry(list: HTMLElement): ListGeometry {
  return { columns: 1, gap: parseFloat(getComputedStyle(list).rowGap) || 0, estimate: rowEstimate };
}

// What each row is drawn with, but the row itself.
export interface ContentListBodyProps extends Omit<ContentRowProps, "row"> {
  /** Null until the first answer. */
  rows: readonly InstalledContent[] | null;
  all: readonly InstalledContent[];
  shown: readonly InstalledContent[];
  loading: boolean;
  /** A new key draws the list afresh: another instance or other filters than the search. */
  drawKey: string;
}

export function ContentListBody(props: ContentListBodyProps) {
  const { instanceId, rows, all, shown } = props;
  const t = useT();
  const keys = useMemo(() => shown.map((row) => row.path), [shown]);
  if (rows === null) {
    return (
      props.loading && (
        <div className="content-skeletons" aria-hidden="true">
          {Array.from({ length: skeletonRows }, (_, index) => (
            <Skeleton key={index} className="content-skeleton" />
          ))}
        </div>
      )
    );
  }
  if (shown.length === 0) return <p className="content-empty text-muted">{t(all.length === 0 ? "mods.emptyInstall" : "mods.emptySearch")}</p>;
  return (
    <WindowedCards
      key={props.drawKey}
      list="ul"
      className="content-list fade-in"
      layout="compact"
      keys={keys}
      geometry={rowGeometry}
      renderItem={(index) => (
        <ContentRow
          key={shown[index].path}
          instanceId={instanceId}
          row={shown[index]}
          locked={props.locked}
          shared={props.shared}
          onToggle={props.onToggle}
          onRemove={props.onRemove}
          onOpen={props.onOpen}
          onVersionInstalled={props.onVersionInstalled}
          onError={props.onError}
        />
      )}
    />
  );
}
