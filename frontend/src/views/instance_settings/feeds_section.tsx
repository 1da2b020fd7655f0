// The news and player-count feeds that featured and packwiz packs may show on the play view.
import { Field, Section, ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import { SavedText } from "./saved_text";
import type { SectionHand } from "./section_props";
import { trimmedOrNull } from "./settings_rules";

const textOf = (value: unknown) => (typeof value === "string" ? value : "");

export function FeedsSection({ instance, patch }: SectionHand) {
  const t = useT();
  return (
    <Section title={t("instanceSettings.feeds.title")}>
      <ToggleRow label={t("instanceSettings.feeds.showNews")} checked={instance.show_news === true} onChange={(show_news) => patch({ show_news })} />
      <Field label={t("instanceSettings.feeds.newsUrl")}>
        <SavedText
          value={textOf(instance.news_url)}
          placeholder={t("instanceSettings.feeds.newsPlaceholder")}
          ariaLabel={t("instanceSettings.feeds.newsUrl")}
          onSave={(text) => patch({ news_url: trimmedOrNull(text) })}
        />
      </Field>
      <ToggleRow
        label={t("instanceSettings.feeds.showPlayers")}
        checked={instance.show_playercount === true}
        onChange={(show_playercount) => patch({ show_playercount })}
      />
      <Field label={t("instanceSettings.feeds.playersUrl")}>
        <SavedText
          value={textOf(instance.playercount_url)}
          placeholder={t("instanceSettings.feeds.playersPlaceholder")}
          ariaLabel={t("instanceSettings.feeds.playersUrl")}
          onSave={(text) => patch({ playercount_url: trimmedOrNull(text) })}
        />
      </Field>
    </Section>
  );
}
