// The instance's icon, banner and logo: a built-in icon, an address, or an imported file.
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { Field, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { builtinIcons, instanceIcon } from "../instances/instance_image";
import { SavedText } from "./saved_text";
import type { SectionHand } from "./section_props";
import { trimmedOrNull } from "./settings_rules";

type ImageKind = "icon" | "banner" | "logo";

const rows: { kind: ImageKind; label: string; hint: string }[] = [
  { kind: "icon", label: "instanceSettings.branding.iconUrl", hint: "instanceSettings.branding.iconUrlHint" },
  { kind: "banner", label: "instanceSettings.branding.bannerUrl", hint: "instanceSettings.branding.bannerUrlHint" },
  { kind: "logo", label: "instanceSettings.branding.logoUrl", hint: "instanceSettings.branding.logoUrlHint" },
];

export function BrandingSection({ instance, patch, accent }: SectionHand & { accent: string | null }) {
  const t = useT();
  const currentIcon = instanceIcon(instance.icon);

  const chooseFile = async (kind: ImageKind) => {
    try {
      const path = await api.pickBrandingImage();
      if (!path) return;
      const value = await api.importInstanceBranding(instance.id, kind, path);
      patch({ [kind]: value });
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  return (
    <Section title={t("instanceSettings.branding.title")} onReset={() => patch({ icon: null, banner: null, logo: null })}>
      <Field label={t("instanceSettings.branding.defaultIcons")} hint={t("instanceSettings.branding.defaultIconsHint")}>
        <div className="settings-icons">
          {builtinIcons(accent).map((icon) => (
            <button
              key={icon.id}
              type="button"
              title={t(`instanceSettings.branding.icon.${icon.id}`)}
              aria-label={t(`instanceSettings.branding.icon.${icon.id}`)}
              aria-pressed={currentIcon === icon.value}
              className={currentIcon === icon.value ? "settings-icon chosen" : "settings-icon"}
              onClick={() => patch({ icon: icon.value })}
            >
              <img src={icon.uri} alt="" width={24} height={24} />
            </button>
          ))}
        </div>
      </Field>
      {rows.map((row) => {
        const value = instance[row.kind];
        const shown = typeof value === "string" && !(row.kind === "icon" && value.startsWith("builtin:")) ? value : "";
        return (
          <Field key={row.kind} label={t(row.label)} hint={t(row.hint)}>
            <div className="settings-pair">
              <SavedText
                value={shown}
                placeholder={t("instanceSettings.branding.urlPlaceholder")}
                ariaLabel={t(row.label)}
                onSave={(text) => {
                  if (text.trim() !== shown) patch({ [row.kind]: trimmedOrNull(text) });
                }}
              />
              <button type="button" className="btn btn-secondary btn-sm" onClick={() => void chooseFile(row.kind)}>
                {t("instanceSettings.branding.chooseFile")}
              </button>
            </div>
          </Field>
        );
      })}
    </Section>
  );
}
