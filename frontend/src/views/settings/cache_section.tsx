// The "Cache" section: the size of the cached platform metadata and clearing it.
import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import { InfoRow, Section } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { failureText } from "../../api/failure_text";

export function CacheSection({ onError }: { onError: (message: string) => void }) {
  const t = useT();
  const locale = useLocale();
  const [size, setSize] = useState<number | null>(null);
  const [clearing, setClearing] = useState(false);

  useEffect(() => {
    if (!api.isDesktopShell()) return;
    let gone = false;
    api
      .cacheSize()
      .then((bytes) => {
        if (!gone && typeof bytes === "number") setSize(bytes);
      })
      .catch(() => undefined);
    return () => {
      gone = true;
    };
  }, []);

  const clear = async () => {
    setClearing(true);
    try {
      const bytes = await api.clearCache();
      setSize(typeof bytes === "number" ? bytes : 0);
    } catch (failure) {
      onError(failureText(failure));
    } finally {
      setClearing(false);
    }
  };

  return (
    <Section title={t("settings.cache.title")}>
      <InfoRow label={t("settings.cache.cached")} value={size === null ? "…" : api.formatBytes(size, locale)} />
      <p className="settings-text">{t("settings.cache.desc")}</p>
      <button type="button" className="btn btn-secondary" disabled={clearing || size === 0} onClick={() => void clear()}>
        {clearing && <Loader2 size={14} className="spin" aria-hidden="true" />}
        {t("settings.cache.clear")}
      </button>
    </Section>
  );
}
