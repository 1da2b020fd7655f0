// Which instance is selected: at start-up, by default and when featured packs are hidden.
import type { AccountStore, Account, Instance, LauncherSettings } from "../api/types";

/** Featured packs are shown unless the setting turns them off (and while settings are unknown). */
export function featuredEnabled(settings: LauncherSettings | null): boolean {
  return settings?.show_featured ?? true;
}

export function visibleInstances(instances: readonly Instance[], showFeatured: boolean): Instance[] {
  return showFeatured ? [...instances] : instances.filter((instance) => !instance.featured);
}

/** The first featured instance of the shown list, else its first instance, else none. */
export function defaultInstanceId(instances: readonly Instance[], showFeatured: boolean): string | null {
  const shown = visibleInstances(instances, showFeatured);
  return (shown.find((instance) => instance.featured) ?? shown[0])?.id ?? null;
}

/** The instance named by the setting `selected_instance` when it is shown, else the default one. */
export function initialSelection(instances: readonly Instance[], settings: LauncherSettings): string | null {
  const showFeatured = featuredEnabled(settings);
  const wanted = settings.selected_instance;
  if (wanted && visibleInstances(instances, showFeatured).some((instance) => instance.id === wanted)) return wanted;
  return defaultInstanceId(instances, showFeatured);
}

/** Where a featured selection moves when featured packs are hidden: the first other instance. */
export function firstNotFeatured(instances: readonly Instance[]): string | null {
  return instances.find((instance) => !instance.featured)?.id ?? null;
}

/** The account whose id the store selects, else the first account. */
export function currentAccount(store: AccountStore): Account | null {
  return store.accounts.find((account) => account.id === store.selected) ?? store.accounts[0] ?? null;
}
