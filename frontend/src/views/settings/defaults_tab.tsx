// The Defaults tab: default memory, what happens when the game starts, the default game window
// and the launch commands.
import { Field, MemoryRangeFields, NumberField, Section, Select, ToggleRow, TwoColumnLayout } from "../../components/widgets";
import { useT } from "../../i18n";
import { BlurTextField } from "./blur_text_field";
import {
  flagOf,
  resetSection,
  minHeight,
  minWidth,
  nextResolution,
  storedResolution,
  type ResettableSection,
  type SettingFlag,
} from "./settings_rules";
import type { TabProps } from "./settings_props";

const behaviors = ["keep", "hide", "quit"] as const;

export function DefaultsTab({ settings, defaults, save, resetCount, reset }: TabProps) {
  const t = useT();
  const onReset = (section: ResettableSection) =>
    defaults ? () => reset(resetSection(settings, defaults, section)) : undefined;
  const flag = (key: SettingFlag, fallback: boolean) => flagOf(settings, key, fallback);
  const max = typeof settings.default_max_memory_mb === "number" ? settings.default_max_memory_mb : 4096;
  const min = typeof settings.default_min_memory_mb === "number" ? settings.default_min_memory_mb : 512;
  const pair = storedResolution(settings.default_resolution);
  const behavior = behaviors.find((value) => value === settings.launch_behavior) ?? "keep";

  return (
    <TwoColumnLayout>
      <Section title={t("settings.memory.title")} onReset={onReset("memory")}>
        <MemoryRangeFields
          max={max}
          min={min}
          note={<span className="settings-note">{t("settings.memory.note")}</span>}
          onChange={(nextMax, nextMin) => save({ default_max_memory_mb: nextMax, default_min_memory_mb: nextMin })}
        />
      </Section>
      <Section title={t("settings.start.title")} onReset={onReset("start")}>
        <Field label={t("settings.start.window")}>
          <Select
            value={behavior}
            ariaLabel={t("settings.start.window")}
            options={behaviors.map((value) => ({ value, label: t(`settings.start.${value}`) }))}
            onChange={(value) => save({ launch_behavior: value })}
          />
        </Field>
        <ToggleRow label={t("settings.start.consoleLaunch")} checked={flag("console_on_launch", false)} onChange={(on) => save({ console_on_launch: on })} />
        <ToggleRow label={t("settings.start.consoleCrash")} checked={flag("console_on_crash", true)} onChange={(on) => save({ console_on_crash: on })} />
        <ToggleRow label={t("settings.start.consoleQuit")} checked={flag("console_on_quit", false)} onChange={(on) => save({ console_on_quit: on })} />
      </Section>
      <Section title={t("settings.window.title")} onReset={onReset("window")}>
        <Field label={t("settings.window.size")} hint={t("settings.window.sizeHint")}>
          <div className="settings-size-row">
            <NumberField
              value={pair?.[0] ?? null}
              min={minWidth}
              placeholder="1280"
              ariaLabel={t("ui.widthOf", { field: t("settings.window.size") })}
              onChange={(value) => save({ default_resolution: nextResolution(settings.default_resolution, "width", value) })}
            />
            <span aria-hidden="true">×</span>
            <NumberField
              value={pair?.[1] ?? null}
              min={minHeight}
              placeholder="720"
              ariaLabel={t("ui.heightOf", { field: t("settings.window.size") })}
              onChange={(value) => save({ default_resolution: nextResolution(settings.default_resolution, "height", value) })}
            />
          </div>
        </Field>
        <ToggleRow label={t("settings.window.startMin")} checked={flag("start_minimized", false)} onChange={(on) => save({ start_minimized: on })} />
      </Section>
      <Section title={t("settings.commands.title")} onReset={onReset("commands")}>
        <Field label={t("settings.commands.pre")} hint={t("settings.commands.preHint")}>
          <BlurTextField
            key={`pre:${resetCount}`}
            mono
            stored={settings.pre_launch_command}
            placeholder={t("settings.commands.prePlaceholder")}
            ariaLabel={t("settings.commands.pre")}
            onSave={(value) => save({ pre_launch_command: value })}
          />
        </Field>
        <Field label={t("settings.commands.post")} hint={t("settings.commands.postHint")}>
          <BlurTextField
            key={`post:${resetCount}`}
            mono
            stored={settings.post_exit_command}
            placeholder={t("settings.commands.postPlaceholder")}
            ariaLabel={t("settings.commands.post")}
            onSave={(value) => save({ post_exit_command: value })}
          />
        </Field>
      </Section>
    </TwoColumnLayout>
  );
}
