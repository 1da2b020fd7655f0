// The world or server that Play joins straight away.
import { useEffect, useState } from "react";
import * as api from "../../api";
import { Field, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";
import { autoJoinFromValue, autoJoinMissing, autoJoinValue, type ServerAddress, type WorldChoice } from "./settings_rules";

const noWorlds: WorldChoice[] = [];
const noServers: ServerAddress[] = [];

export function AutoJoinSection({ instance, patch }: SectionHand) {
  const t = useT();
  const [lists, setLists] = useState<{ worlds: WorldChoice[]; servers: ServerAddress[] } | null>(null);

  useEffect(() => {
    let live = true;
    setLists(null);
    Promise.all([
      api.listWorlds(instance.id).catch(() => noWorlds),
      api.listServers(instance.id).catch(() => noServers),
    ]).then(([worlds, servers]) => {
      if (live) setLists({ worlds, servers });
    });
    return () => {
      live = false;
    };
  }, [instance.id]);

  const options = [
    { value: "", label: t("instanceSettings.autoJoin.none") },
    ...(lists?.worlds ?? []).map((world) => ({ value: `world:${world.folder}`, label: `${t("instanceSettings.autoJoin.worldPrefix")} ${world.name}` })),
    ...(lists?.servers ?? []).map((server) => ({
      value: `server:${server.ip}`,
      label: `${t("instanceSettings.autoJoin.serverPrefix")} ${server.name || server.ip}`,
    })),
  ];
  const target = instance.auto_join ?? null;
  return (
    <Section title={t("instanceSettings.autoJoin.title")}>
      <Field label={t("instanceSettings.autoJoin.target")} hint={t("instanceSettings.autoJoin.hint")}>
        <Select
          value={autoJoinValue(target)}
          options={options}
          ariaLabel={t("instanceSettings.autoJoin.target")}
          onChange={(value) => patch({ auto_join: autoJoinFromValue(value) })}
        />
      </Field>
      {autoJoinMissing(target, lists?.worlds ?? null, lists?.servers ?? null) && (
        <div className="settings-warning">{t("instanceSettings.autoJoin.missing")}</div>
      )}
    </Section>
  );
}
