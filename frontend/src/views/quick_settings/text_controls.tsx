// The quick settings edited as text (stored when the field is left), the two feed switches and
// the way to the full settings.
import { useState } from "react";
import type { Instance } from "../../api/types";
import { inputClass, ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import type { QuickControlProps } from "./control_props";
import { argumentsText, splitArguments, splitTags, tagsText, trimmedOrNull, type InstancePatch } from "./quick_rules";

interface TextFieldProps {
  instance: Instance;
  /** The field's text for an instance. */
  shown: (instance: Instance) => string;
  /** The fields stored for the text left in the field. */
  stored: (text: string) => InstancePatch;
  patch: (fields: InstancePatch) => void;
  placeholder: string;
  lines?: number;
  mono?: boolean;
}

/** Starts from the instance it shows and stores on leaving. */
function TextSetting({ instance, shown, stored, patch, placeholder, lines = 1, mono = false }: TextFieldProps) {
  // The card keys each control by the instance id, so another instance starts afresh.
  const [text, setText] = useState(() => shown(instance));
  const className = `${inputClass} quick-text${mono ? " font-mono" : ""}`;
  const common = {
    className,
    value: text,
    placeholder,
    spellCheck: mono ? false : undefined,
    onBlur: () => patch(stored(text)),
  };
  return lines > 1 ? (
    <textarea {...common} rows={lines} onChange={(event) => setText(event.target.value)} />
  ) : (
    <input {...common} type="text" onChange={(event) => setText(event.target.value)} />
  );
}

export function JvmArgsControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <TextSetting
      instance={instance}
      shown={(entry) => argumentsText(entry.extra_jvm_args)}
      stored={(text) => ({ extra_jvm_args: splitArguments(text) })}
      patch={patch}
      placeholder={t("share.paramJvmArgsPlaceholder")}
      lines={2}
      mono
    />
  );
}

const textOf = (value: unknown) => (typeof value === "string" ? value : "");

export function PreLaunchControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <TextSetting
      instance={instance}
      shown={(entry) => textOf(entry.pre_launch_command)}
      stored={(text) => ({ pre_launch_command: trimmedOrNull(text) })}
      patch={patch}
      placeholder={t("quickSettings.prePlaceholder")}
      mono
    />
  );
}

export function PostExitControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <TextSetting
      instance={instance}
      shown={(entry) => textOf(entry.post_exit_command)}
      stored={(text) => ({ post_exit_command: trimmedOrNull(text) })}
      patch={patch}
      placeholder={t("quickSettings.postPlaceholder")}
      mono
    />
  );
}

export function NotesControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <TextSetting
      instance={instance}
      shown={(entry) => textOf(entry.notes)}
      stored={(text) => ({ notes: trimmedOrNull(text) })}
      patch={patch}
      placeholder={t("quickSettings.notesPlaceholder")}
      lines={3}
    />
  );
}

export function TagsControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <TextSetting
      instance={instance}
      shown={(entry) => tagsText(entry.tags)}
      stored={(text) => ({ tags: splitTags(text) })}
      patch={patch}
      placeholder={t("quickSettings.tagsPlaceholder")}
    />
  );
}

export function ShowNewsControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <ToggleRow
      label={t("instanceSettings.feeds.showNews")}
      checked={instance.show_news === true}
      onChange={(on) => patch({ show_news: on })}
    />
  );
}

export function ShowPlayersControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  return (
    <ToggleRow
      label={t("instanceSettings.feeds.showPlayers")}
      checked={instance.show_playercount === true}
      onChange={(on) => patch({ show_playercount: on })}
    />
  );
}

export function OpenSettingsControl({ onOpenSettings }: QuickControlProps) {
  const t = useT();
  return (
    <button type="button" className="btn btn-secondary btn-sm" disabled={!onOpenSettings} onClick={onOpenSettings}>
      {t("quickSettings.openFullSettings")}
    </button>
  );
}
