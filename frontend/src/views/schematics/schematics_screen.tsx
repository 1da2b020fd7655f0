// The selected instance's schematic files: search and source tabs, conversion, removal, the
// schematic folder, and the schematic browser for adding from the web sources.
import { useMemo, useState } from "react";
import type { Instance, LauncherSettings } from "../../api/types";
import { useT } from "../../i18n";
import { useLightTheme } from "../content/add_content/use_light_theme";
import { SchematicBrowser } from "./browser";
import { FileTypeDialog } from "./file_type_dialog";
import { convertTargets } from "./formats";
import { SchematicListBody } from "./schematic_list_body";
import type { InstalledSchematic } from "./schematic_rules";
import { SchematicsHeader } from "./schematics_header";
import { filterSchematics, sourceTabs } from "./screen_rules";
import { useRequiredMod } from "./use_required_mod";
import { useSchematicActions } from "./use_schematic_actions";
import { useSchematicList } from "./use_schematic_list";
import { useSchematicSupport } from "./use_schematic_support";
import "./schematics.css";

export interface SchematicsScreenProps {
  instance: Instance;
  embedded: boolean;
  /** The root's held settings, for the browser's download folders. */
  settings: LauncherSettings | null;
  /** Merged into the root's settings and saved; only the browser uses it. */
  onSaveSettings(change: Partial<LauncherSettings>): void;
}

const noRows: readonly InstalledSchematic[] = [];

export function SchematicsScreen({ instance, embedded, settings, onSaveSettings }: SchematicsScreenProps) {
  const t = useT();
  const light = useLightTheme();
  const instanceId = instance.id;
  const list = useSchematicList(instanceId);
  const { rows, reload } = list;
  const support = useSchematicSupport(instanceId);
  const requiredMod = useRequiredMod(instanceId);
  const [search, setSearch] = useState("");
  const [source, setSource] = useState("all");
  const [browser, setBrowser] = useState<{ initial: InstalledSchematic | null } | null>(null);
  const [converting, setConverting] = useState<InstalledSchematic | null>(null);
  const { remove, convert, openFolder } = useSchematicActions(instanceId, list);

  const all = rows ?? noRows;
  const tabs = useMemo(() => sourceTabs(all, t), [all, t]);
  const shown = useMemo(() => filterSchematics(all, source, search), [all, source, search]);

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
      <SchematicListBody
        rows={rows}
        all={all}
        shown={shown}
        light={light}
        onOpen={(initial) => setBrowser({ initial })}
        onConvert={setConverting}
        onRemove={remove}
      />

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
          onChoose={(format) => {
            setConverting(null);
            convert(converting, format);
          }}
          onClose={() => setConverting(null)}
        />
      )}
      {requiredMod.element}
    </div>
  );
}
