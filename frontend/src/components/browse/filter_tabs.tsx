// The filter column's two tabs: sort, environment, categories and the advanced facets; then game
// versions and loaders. Each change hands a new record to `onChange`.
import { Check, Sparkles } from "lucide-react";
import type { CSSProperties } from "react";
import type { ContentFilters } from "../../api/content_filters";
import { useT } from "../../i18n";
import { inputClass, SegmentedControl, Select, Switch, ToggleRow } from "../widgets";
import {
  newestReleased,
  shownUpdatedWithin,
  sortLabelKey,
  toggled,
  updatedAfterFor,
  updatedWithinChoices,
  withAnyLoader,
  withAnyVersion,
  type UpdatedWithinId,
} from "./filter_rules";
import type { OfferedFilters } from "./types";

export interface FilterTabProps {
  offered: OfferedFilters;
  filters: ContentFilters;
  onChange: (filters: ContentFilters) => void;
  accentStyle?: CSSProperties;
}

function Chip({ label, chosen, onClick }: { label: string; chosen: boolean; onClick: () => void }) {
  return (
    <button type="button" className={chosen ? "filter-chip chosen" : "filter-chip"} aria-pressed={chosen} onClick={onClick}>
      {chosen && <Check size={12} aria-hidden="true" />}
      {label}
    </button>
  );
}

function Heading({ children }: { children: string }) {
  return <div className="filter-heading">{children}</div>;
}

export function FiltersTab({ offered, filters, onChange, accentStyle }: FilterTabProps) {
  const t = useT();
  const set = (change: Partial<ContentFilters>) => onChange({ ...filters, ...change });
  const sorts = offered.sorts.length > 0 ? offered.sorts : ["relevance"];
  const sortOptions = sorts.map((id) => ({ value: id, label: t(sortLabelKey(id)) }));
  return (
    <>
      <section className="filter-section">
        <Heading>{t("mods.filter.sort")}</Heading>
        <Select
          value={filters.sort ?? "relevance"}
          options={sortOptions}
          accentStyle={accentStyle}
          ariaLabel={t("mods.filter.sort")}
          onChange={(id) => set({ sort: id === "relevance" ? null : id })}
        />
      </section>
      {offered.supportsEnvironment && (
        <section className="filter-section">
          <Heading>{t("mods.filter.environment")}</Heading>
          <SegmentedControl
            size="sm"
            value={filters.environment ?? "any"}
            options={[
              { id: "any", label: t("mods.filter.envAny") },
              { id: "client", label: t("mods.filter.envClient") },
              { id: "server", label: t("mods.filter.envServer") },
            ]}
            onChange={(id) => set({ environment: id === "any" ? null : id })}
          />
        </section>
      )}
      <section className="filter-section">
        <Heading>{t("mods.filter.categories")}</Heading>
        {offered.categories.length === 0 ? (
          <div className="filter-hint text-muted">{t("mods.filter.noCategories")}</div>
        ) : (
          <div className="filter-chips">
            {offered.categories.map((category) => (
              <Chip
                key={category.id}
                label={category.name}
                chosen={filters.categories.includes(category.id)}
                onClick={() => set({ categories: toggled(filters.categories, category.id) })}
              />
            ))}
          </div>
        )}
      </section>
      {offered.supportsAdvancedFacets && <AdvancedFacets offered={offered} filters={filters} onChange={onChange} accentStyle={accentStyle} />}
    </>
  );
}

function AdvancedFacets({ offered, filters, onChange, accentStyle }: FilterTabProps) {
  const t = useT();
  const set = (change: Partial<ContentFilters>) => onChange({ ...filters, ...change });
  return (
    <>
      <section className="filter-section">
        <Heading>{t("mods.filter.license")}</Heading>
        <Select
          value={filters.license ?? ""}
          options={[
            { value: "", label: t("mods.filter.licenseAny") },
            ...offered.licenses.map((license) => ({ value: license.id, label: license.name })),
          ]}
          accentStyle={accentStyle}
          ariaLabel={t("mods.filter.license")}
          onChange={(id) => set({ license: id === "" ? null : id })}
        />
      </section>
      <section className="filter-section">
        <Heading>{t("mods.filter.updatedWithin")}</Heading>
        <Select<UpdatedWithinId>
          value={shownUpdatedWithin(filters.updatedAfter)}
          options={updatedWithinChoices.map((choice) => ({ value: choice.id, label: t(choice.labelKey) }))}
          accentStyle={accentStyle}
          ariaLabel={t("mods.filter.updatedWithin")}
          onChange={(id) => set({ updatedAfter: updatedAfterFor(id) })}
        />
      </section>
      <section className="filter-section filter-switch-row">
        <span>{t("mods.filter.openSource")}</span>
        <Switch checked={filters.openSource} ariaLabel={t("mods.filter.openSource")} onChange={(on) => set({ openSource: on })} />
      </section>
    </>
  );
}

export function AdvancedTab(props: FilterTabProps & { versionSearch: string; onVersionSearch: (text: string) => void }) {
  const { offered, filters, onChange, versionSearch } = props;
  const t = useT();
  const set = (change: Partial<ContentFilters>) => onChange({ ...filters, ...change });
  const needle = versionSearch.trim().toLowerCase();
  const gameVersions = offered.gameVersions.filter((version) => version.toLowerCase().includes(needle));
  return (
    <>
      <button type="button" className="filter-card pressable" onClick={() => onChange(newestReleased(filters))}>
        <Sparkles size={16} aria-hidden="true" />
        <span>
          <span className="filter-card-title">{t("mods.filter.newestReleased")}</span>
          <span className="filter-card-description text-muted">{t("mods.filter.newestReleasedDesc")}</span>
        </span>
      </button>
      <section className="filter-section">
        <Heading>{t("mods.filter.gameVersions")}</Heading>
        <ToggleRow
          label={t("mods.filter.anyVersion")}
          description={t("mods.filter.anyVersionDesc")}
          checked={filters.allowAnyVersion}
          onChange={(on) => onChange(withAnyVersion(filters, on))}
        />
        {!filters.allowAnyVersion && (
          <>
            <input
              type="search"
              className={inputClass}
              placeholder={t("mods.filter.searchPlaceholder")}
              aria-label={t("mods.filter.searchPlaceholder")}
              value={versionSearch}
              onChange={(event) => props.onVersionSearch(event.target.value)}
            />
            {filters.gameVersions.length === 0 && <div className="filter-hint text-muted">{t("mods.filter.matchInstance")}</div>}
            <div className="filter-version-list menu-scroll">
              {gameVersions.map((version) => (
                <Chip
                  key={version}
                  label={version}
                  chosen={filters.gameVersions.includes(version)}
                  onClick={() => set({ gameVersions: toggled(filters.gameVersions, version) })}
                />
              ))}
            </div>
          </>
        )}
      </section>
      <section className="filter-section">
        <Heading>{t("mods.filter.loaders")}</Heading>
        <ToggleRow
          label={t("mods.filter.anyLoader")}
          description={t("mods.filter.anyLoaderDesc")}
          checked={filters.allowAnyLoader}
          onChange={(on) => onChange(withAnyLoader(filters, on))}
        />
        {!filters.allowAnyLoader &&
          (offered.loaders.length > 0 ? (
            <div className="filter-chips">
              {offered.loaders.map((loader) => (
                <Chip key={loader} label={loader} chosen={filters.loaders.includes(loader)} onClick={() => set({ loaders: toggled(filters.loaders, loader) })} />
              ))}
            </div>
          ) : (
            <div className="filter-hint text-muted">{t("mods.filter.matchInstance")}</div>
          ))}
      </section>
    </>
  );
}
