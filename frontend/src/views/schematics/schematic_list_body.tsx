// The schematics screen's list: skeleton rows until the first answer, the empty text, or a row per
// file the tab and the search leave.
import { Boxes } from "lucide-react";
import { Skeleton } from "../../components/widgets";
import { useT } from "../../i18n";
import { SchematicRow } from "./schematic_row";
import type { InstalledSchematic } from "./schematic_rules";

const skeletonRows = 7;

export interface SchematicListBodyProps {
  /** Null until the first answer. */
  rows: readonly InstalledSchematic[] | null;
  all: readonly InstalledSchematic[];
  shown: readonly InstalledSchematic[];
  light: boolean;
  onOpen: (initial: InstalledSchematic) => void;
  onConvert: (row: InstalledSchematic) => void;
  onRemove: (row: InstalledSchematic) => void;
}

export function SchematicListBody({ rows, all, shown, light, onOpen, onConvert, onRemove }: SchematicListBodyProps) {
  const t = useT();
  if (rows === null) {
    return (
      <div className="schematics-skeletons" aria-hidden="true">
        {Array.from({ length: skeletonRows }, (_, index) => (
          <Skeleton key={index} className="schematics-skeleton" />
        ))}
      </div>
    );
  }
  if (shown.length === 0) {
    return (
      <div className="schematics-empty text-muted">
        <Boxes size={28} aria-hidden="true" />
        <p>{t(all.length === 0 ? "schematics.emptyInstalled" : "schematics.noInstalledResults")}</p>
      </div>
    );
  }
  return (
    <ul className="schematics-list">
      {shown.map((row) => (
        <SchematicRow key={row.path} row={row} light={light} onOpen={onOpen} onConvert={onConvert} onRemove={onRemove} />
      ))}
    </ul>
  );
}
