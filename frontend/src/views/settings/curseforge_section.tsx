// The Launcher tab's CurseForge section: the API key, saved when the field is left, and a link to
// where keys are made.
import * as api from "../../api";
import type { LauncherSettings } from "../../api/types";
import { buildSettings } from "../../build_settings";
import { Field, Section } from "../../components/widgets";
import { useT } from "../../i18n";

// The scheme prefix CurseForge keys begin with.
const curseforgeKeyPlaceholder = "$2a$10$…";

export function CurseForgeSection(props: {
  /** The field's text, held by the tab: its resets set it too. */
  keyText: string;
  onKeyText: (text: string) => void;
  save: (change: Partial<LauncherSettings>) => void;
  onReset?: () => void;
}) {
  const { keyText, save } = props;
  const t = useT();
  return (
    <Section title={t("settings.curseforge.title")} onReset={props.onReset}>
      <Field label={t("settings.curseforge.key")} hint={t("settings.curseforge.keyHint")}>
        <input
          type="password"
          className="text-input"
          value={keyText}
          placeholder={curseforgeKeyPlaceholder}
          aria-label={t("settings.curseforge.key")}
          spellCheck={false}
          autoComplete="off"
          onChange={(event) => props.onKeyText(event.target.value)}
          onBlur={() => save({ curseforge_api_key: keyText.trim() === "" ? null : keyText.trim() })}
        />
      </Field>
      <button type="button" className="settings-link" onClick={() => void api.openExternal(buildSettings.curseforgeConsole).catch(() => undefined)}>
        {t("settings.curseforge.getKey")}
      </button>
    </Section>
  );
}
