// What the schematics screen does to its files: a removal hidden at once, a conversion to another
// format, and the schematic folder opened; a failure shows in the error box.
import { useCallback } from "react";
import { failureText } from "../../api/failure_text";
import { openSchematicFolder, removeSchematic } from "../../api/schematics";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { runConversion } from "./conversion";
import type { InstalledSchematic } from "./schematic_rules";
import type { SchematicList } from "./use_schematic_list";

export function useSchematicActions(instanceId: string, list: SchematicList) {
  const t = useT();
  const { setError, reload, hide } = list;

  const remove = useCallback(
    (row: InstalledSchematic) => {
      hide(row.path);
      removeSchematic(instanceId, row.path).then(
        () => {
          toast(t("schematics.removed", { name: row.title }), "success");
          reload();
        },
        (failure) => {
          setError(failureText(failure));
          reload(true);
        },
      );
    },
    [instanceId, hide, reload, setError, t],
  );

  const convert = (row: InstalledSchematic, format: string) => {
    void runConversion({ instanceId, path: row.path, title: row.title, format }, t).then((outcome) => {
      if (outcome.kind === "converted") reload();
    });
  };

  const openFolder = () => {
    openSchematicFolder(instanceId, null).catch((failure) => setError(failureText(failure)));
  };
  return { remove, convert, openFolder };
}
