// The selected instance's schematic files: search and source tabs, conversion, removal, the
// schematic folder, and the schematic browser for adding from the web sources.
import { Boxes } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { openSchematicFolder, removeSchematic, schematicsStatus } from "../../api/schematics";
import { isDesktopShell } from "../../api/shell";
import type { Instance, LauncherSettings } from "../../api/types";
import { toast } from "../../components/toasts";
import { Skeleton } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { useLightTheme } from "../content/add_content/use_light_theme";
import { SchematicBrowser } from "./browser";
import { runConversion } from "./conversion";
import { FileTypeDialog } from "./file_type_dialog";
import { convertTargets } from "./formats";
import { SchematicRow } from "./schematic_row";
import type { InstalledSchematic, SchematicSupport } from "./schematic_rules";
import { SchematicsHeader } from "./schematics_header";
import { filterSchematics, sourceTabs } from "./screen_rules";
import { useRequiredMod } from "./use_required_mod";
import { useSchematicList } from "./use_schematic_list";
import "./schematics.css";

export interface SchematicsScreenProps {
  instance: Instance;
  embedded: boolean;
  /** The root's held settings, for the browser's download folders. */
  settings: LauncherSettings | null;
  /** Merged into the root's settings and saved; only the browser uses it. */
  onSaveSettings(change: Partial<LauncherSettings>): void;
}

const skeletonRows = 7;
const noRows: readonly InstalledSchematic[] = [];
const noSupport: SchematicSupport = {
  enabled: false,
  create_detected: false,
  litematica_detected: false,
  worldedit_detected: false,
  mode: "providers",
  providers: [],
};

/** The providers the instance may use; a failure leaves the browser with none. */
function useSchematicSupport(instanceId: string): SchematicSupport | null {
  const [answer, setAnswer] = useState<{ instanceId: string; support: SchematicSupport } | null>(null);
  useEffect(() => {
    let live = true;
    const settle = (support: SchematicSupport) => {
      if (live) setAnswer({ instanceId, support });
    };
    if (!isDesktopShell()) settle(noSupport);
    else schematicsStatus(instanceId).then((support) => settle(support ?? noSupport), () => settle(noSupport));
    return () => {
      live = false;
    };
  }, [instanceId]);
  return answer?.instanceId === instanceId ? answer.support : null;
}

export function SchematicsScreen({ instance, embedded, settings, onSaveSettings }: SchematicsScreenProps) {
  const t = useT();
  const light = useLightTheme();
  const instanceId = instance.id;
  const list = useSchematicList(instanceId);
  const { rows, setError, reload, hide } = list;
  const support = useSchematicSupport(instanceId);
  const requiredMod = useRequiredMod(instanceId);
  const [search, setSearch] = useState("");
  const [source, setSource] = useState("all");
  const [browser, setBrowser] = useState<{ initial: InstalledSchematic | null } | null>(null);
  const [converting, setConverting] = useState<InstalledSchematic | null>(null);

  const all = rows ?? noRows;
  const tabs = useMemo(() => sourceTabs(all, t), [all, t]);
  const shown = useMemo(() => filterSchematics(all, source, search), [all, source, search]);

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
    setConverting(null);
    void runConversion({ instanceId, path: row.path, title: row.title, format }, t).then((outcome) => {
      if (outcome.kind === "converted") reload();
    });
  };

  const openFolder = () => {
    openSchematicFolder(instanceId, null).catch((failure) => setError(failureText(failure)));
  };

  return (
    <div className={embedded ? "schematics-screen embedded" : "schematics-screen"}>
      <SchematicsHeader
        embedded={embedded}
        count={rows ? rows.length : null}
        loading={list.loading}
        search={search}
        onSearch={setSearch}
        tabs={tabs}
        source={source}
        onSource={setSource}
        onAdd={() => setBrowser({ initial: null })}
        onFolder={openFolder}
        onRefresh={() => reload()}
      />
      {list.error && (
        <div className="schematics-error" role="alert">
          {list.error}
        </div>
      )}
      {rows === null ? (
        <div className="schematics-skeletons" aria-hidden="true">
          {Array.from({ length: skeletonRows }, (_, index) => (
            <Skeleton key={index} className="schematics-skeleton" />
          ))}
        </div>
      ) : shown.length === 0 ? (
        <div className="schematics-empty text-muted">
          <Boxes size={28} aria-hidden="true" />
          <p>{t(all.length === 0 ? "schematics.emptyInstalled" : "schematics.noInstalledResults")}</p>
        </div>
      ) : (
        <ul className="schematics-list">
          {shown.map((row) => (
            <SchematicRow
              key={row.path}
              row={row}
              light={light}
              onOpen={(initial) => setBrowser({ initial })}
              onConvert={setConverting}
              onRemove={remove}
            />
          ))}
        </ul>
      )}

      {browser && rows && support && (
        <SchematicBrowser
          instance={instance}
          support={support}
          settings={settings}
          installed={rows}
          initial={browser.initial}
          suspended={requiredMod.suspended}
          onOpenRequiredMod={requiredMod.open}
          onClose={() => setBrowser(null)}
          onImported={() => reload()}
          onSaveSettings={onSaveSettings}
        />
      )}
      {converting && (
        <FileTypeDialog
          title={converting.title}
          formats={convertTargets(converting.format)}
          nativeFormats={[]}
          provider={converting.source || "createmod"}
          mode="convert"
          onChoose={(format) => convert(converting, format)}
          onClose={() => setConverting(null)}
        />
      )}
      {requiredMod.element}
    </div>
  );
}
