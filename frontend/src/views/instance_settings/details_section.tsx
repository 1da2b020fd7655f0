// Name, notes and tags.
import { X } from "lucide-react";
import { useState } from "react";
import { Field, inputClass, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { NameField, SavedText } from "./saved_text";
import type { SectionHand } from "./section_props";
import { tagsWith, trimmedOrNull } from "./settings_rules";

export function DetailsSection({ instance, patch }: SectionHand) {
  const t = useT();
  const [typedTag, setTypedTag] = useState("");
  const tags = Array.isArray(instance.tags) ? instance.tags : [];
  const featured = instance.featured === true;
  return (
    <Section title={t("instanceSettings.details.title")}>
      <Field label={t("instanceSettings.details.name")} hint={featured ? t("instanceSettings.featuredNameLockedHint") : undefined}>
        {featured ? (
          <input type="text" className={inputClass} value={instance.name} disabled aria-label={t("instanceSettings.details.name")} />
        ) : (
          <NameField name={instance.name} onRename={(name) => patch({ name })} title={t("instanceSettings.details.name")} />
        )}
      </Field>
      <Field label={t("instanceSettings.details.notes")}>
        <SavedText
          rows={3}
          value={typeof instance.notes === "string" ? instance.notes : ""}
          placeholder={t("instanceSettings.details.notesPlaceholder")}
          ariaLabel={t("instanceSettings.details.notes")}
          onSave={(text) => {
            const notes = trimmedOrNull(text);
            if (notes !== (instance.notes ?? null)) patch({ notes });
          }}
        />
      </Field>
      <Field label={t("instanceSettings.details.tags")}>
        {tags.length > 0 && (
          <div className="settings-chips">
            {tags.map((tag) => (
              <span key={tag} className="settings-chip">
                {tag}
                <button
                  type="button"
                  className="settings-chip-remove"
                  aria-label={`${t("common.remove")} ${tag}`}
                  onClick={() => patch({ tags: tags.filter((entry) => entry !== tag) })}
                >
                  <X size={12} aria-hidden="true" />
                </button>
              </span>
            ))}
          </div>
        )}
        <input
          type="text"
          className={inputClass}
          value={typedTag}
          placeholder={t("instanceSettings.details.addTag")}
          aria-label={t("instanceSettings.details.addTag")}
          onChange={(event) => setTypedTag(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== "Enter") return;
            const next = tagsWith(tags, typedTag);
            if (next) patch({ tags: next });
            setTypedTag("");
          }}
        />
      </Field>
    </Section>
  );
}
