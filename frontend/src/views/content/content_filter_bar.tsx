// The tabs with their counts, the search field, and the optional row of source, status and
// origin filters.
import { SlidersHorizontal } from "lucide-react";
import { SearchField, SegmentedControl, type SegmentOption } from "../../components/widgets";
import { useT } from "../../i18n";
import type { CategoryTab, ContentFilterState, OriginFilter, SourceFilter, StatusFilter } from "./content_types";

export interface ContentFilterBarProps {
  filters: ContentFilterState;
  counts: Record<CategoryTab, number>;
  filtersShown: boolean;
  onChange: (change: Partial<ContentFilterState>) => void;
  onToggleFilters: () => void;
}

const tabKeys: readonly [CategoryTab, string][] = [
  ["all", "mods.all"],
  ["mods", "mods.catMods"],
  ["resourcepacks", "mods.catResourcePacks"],
  ["shaderpacks", "mods.catShaders"],
];

function options<T extends string>(entries: readonly [T, string][], t: (key: string) => string): SegmentOption<T>[] {
  return entries.map(([id, key]) => ({ id, label: t(key) }));
}

export function ContentFilterBar({ filters, counts, filtersShown, onChange, onToggleFilters }: ContentFilterBarProps) {
  const t = useT();
  const tabs: SegmentOption<CategoryTab>[] = tabKeys.map(([id, key]) => ({
    id,
    label: (
      <>
        {t(key)} <span className="content-tab-count">{counts[id]}</span>
      </>
    ),
  }));
  return (
    <>
      <div className="content-filter-bar">
        <SegmentedControl value={filters.tab} onChange={(tab) => onChange({ tab })} options={tabs} />
        <SearchField
          className="content-search"
          value={filters.search}
          onChange={(search) => onChange({ search })}
          label={t("mods.searchPlaceholder")}
        />
        <button
          type="button"
          className={filtersShown ? "btn btn-sm btn-secondary active" : "btn btn-sm btn-secondary"}
          aria-pressed={filtersShown}
          onClick={onToggleFilters}
        >
          <SlidersHorizontal size={14} aria-hidden="true" />
          {t("mods.filters")}
        </button>
      </div>
      {filtersShown && (
        <div className="content-filter-row reveal-down">
          <span className="content-filter">
            <span className="content-filter-label text-muted">{t("mods.sourceLabel")}</span>
            <SegmentedControl<SourceFilter>
              size="sm"
              value={filters.source}
              onChange={(source) => onChange({ source })}
              options={options([["all", "mods.all"], ["modrinth", "mods.modrinth"], ["curseforge", "mods.curseforge"], ["local", "mods.local"]], t)}
            />
          </span>
          <span className="content-filter">
            <span className="content-filter-label text-muted">{t("mods.statusLabel")}</span>
            <SegmentedControl<StatusFilter>
              size="sm"
              value={filters.status}
              onChange={(status) => onChange({ status })}
              options={options([["all", "mods.all"], ["enabled", "mods.enabled"], ["disabled", "mods.disabled"]], t)}
            />
          </span>
          <span className="content-filter">
            <span className="content-filter-label text-muted">{t("mods.originLabel")}</span>
            <SegmentedControl<OriginFilter>
              size="sm"
              value={filters.origin}
              onChange={(origin) => onChange({ origin })}
              options={options([["all", "mods.all"], ["modpack", "mods.modpack"], ["user", "mods.addedByYou"]], t)}
            />
          </span>
        </div>
      )}
    </>
  );
}
