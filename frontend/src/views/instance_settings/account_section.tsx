// The account this instance always launches with, if any.
import type { AccountStore } from "../../api/types";
import { Field, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";

export function AccountSection({ instance, patch, accounts }: SectionHand & { accounts: AccountStore }) {
  const t = useT();
  const override = typeof instance.account_override === "string" ? instance.account_override : null;
  const options = [
    { value: "", label: t("instanceSettings.account.useSelected") },
    ...accounts.accounts.map((account) => ({
      value: account.id,
      label: account.kind === "microsoft" ? (account.username ?? account.id) : `${account.username ?? ""} (${t("account.offlineAccount")})`,
    })),
  ];
  const missing = override !== null && !accounts.accounts.some((account) => account.id === override);
  return (
    <Section title={t("instanceSettings.account.title")}>
      <Field label={t("instanceSettings.account.override")} hint={t("instanceSettings.account.overrideHint")}>
        <Select
          value={override ?? ""}
          options={options}
          ariaLabel={t("instanceSettings.account.override")}
          onChange={(id) => patch({ account_override: id === "" ? null : id })}
        />
      </Field>
      {missing && <div className="settings-warning">{t("instanceSettings.account.missing")}</div>}
    </Section>
  );
}
