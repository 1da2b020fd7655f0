// Schematic services per instance, and where each schematic file type is placed.
import { useEffect, useState } from "react";
import * as api from "../../api";
import { Field, inputClass, Section, SegmentedControl } from "../../components/widgets";
import { useT, type TFunction } from "../../i18n";
import type { SectionHand } from "./section_props";
import {
  integrationDetected,
  integrationIds,
  integrationMode,
  integrationsWith,
  type IntegrationMode,
  type SchematicDetection,
} from "./settings_rules";

const texts: Record<(typeof integrationIds)[number], { title: string; desc: string }> = {
  createmod_schematics: { title: "instanceSettings.integrations.createmod", desc: "instanceSettings.integrations.createmodDesc" },
  abfielder_schematics: { title: "instanceSettings.integrations.abfielder", desc: "instanceSettings.integrations.abfielderDesc" },
  minecraft_schematics: {
    title: "instanceSettings.integrations.minecraftSchematics",
    desc: "instanceSettings.integrations.minecraftSchematicsDesc",
  },
};

const folderExtensions = ["nbt", "litematic", "schem", "schematic", "mcstructure"] as const;

/** The folder a file type goes to when the field is left empty. */
const folderPlaceholder = (extension: string, t: TFunction) =>
  extension === "schem" || extension === "schematic" ? t("instanceSettings.integrations.autoWorldEdit") : t("instanceSettings.integrations.autoFolder");

export function IntegrationsSection({ instance, patch }: SectionHand) {
  const t = useT();
  const [status, setStatus] = useState<SchematicDetection | null>(null);

  useEffect(() => {
    let live = true;
    api.schematicsStatus(instance.id).then(
      (answer) => {
        if (live) setStatus(answer);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [instance.id]);

  const folders = instance.schematic_folders ?? {};
  const modes = (["auto", "on", "off"] as const).map((id) => ({ id, label: t(`instanceSettings.integrations.mode.${id}`) }));
  return (
    <Section title={t("instanceSettings.integrations.title")}>
      <p className="settings-text muted">{t("instanceSettings.integrations.desc")}</p>
      {integrationIds.map((id) => (
        <div key={id} className="settings-integration">
          <div className="settings-integration-text">
            <div className="toggle-row-label">{t(texts[id].title)}</div>
            <div className="toggle-row-description">{t(texts[id].desc)}</div>
            {integrationDetected(id, status) && <div className="settings-detected">{t("instanceSettings.integrations.detected")}</div>}
          </div>
          <SegmentedControl<IntegrationMode>
            size="sm"
            value={integrationMode(instance.integrations, id)}
            options={modes}
            onChange={(mode) => patch({ integrations: integrationsWith(instance.integrations, id, mode) })}
          />
        </div>
      ))}
      <Field label={t("instanceSettings.integrations.folders")} hint={t("instanceSettings.integrations.foldersDesc")}>
        {folderExtensions.map((extension) => (
          <label key={extension} className="settings-folder">
            <span className="settings-folder-label font-mono">.{extension}</span>
            <input
              type="text"
              className={inputClass}
              value={folders[extension] ?? ""}
              placeholder={folderPlaceholder(extension, t)}
              onChange={(event) => patch({ schematic_folders: { ...folders, [extension]: event.target.value } })}
            />
          </label>
        ))}
      </Field>
    </Section>
  );
}
