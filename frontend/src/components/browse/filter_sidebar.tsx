// The filter column: sort, environment, categories and the advanced facets on the first tab;
// game versions and loaders on the second. Every change hands a new record to `onChange`.
import { useState, type CSSProperties } from "react";
import { defaultContentFilters, type ContentFilters } from "../../api/content_filters";
import { useT } from "../../i18n";
import { SegmentedControl } from "../widgets";
import { activeFilterCount } from "./filter_rules";
import { AdvancedTab, FiltersTab } from "./filter_tabs";
import type { OfferedFilters } from "./types";
import "./browse.css";

export interface FilterSidebarProps {
  open: boolean;
  source: string;
  options: OfferedFilters | null;
  loading: boolean;
  filters: ContentFilters;
  onChange: (filters: ContentFilters) => void;
  /** The accent tokens of the source, also handed to the drop-down lists. */
  accentStyle?: CSSProperties;
}

type Tab = "filters" | "advanced";

/** What a failed options load leaves: every section, empty. */
const noOptions: OfferedFilters = {
  categories: [],
  gameVersions: [],
  loaders: [],
  licenses: [],
  sorts: [],
  supportsEnvironment: false,
  supportsAdvancedFacets: false,
};

export function FilterSidebar({ open, source, options, loading, filters, onChange, accentStyle }: FilterSidebarProps) {
  const t = useT();
  const [tab, setTab] = useState<Tab>("filters");
  const [versionSearch, setVersionSearch] = useState("");
  const active = activeFilterCount(filters);

  const offered = options ?? noOptions;
  const tabProps = { offered, filters, onChange, accentStyle };

  return (
    <aside
      className={open ? "filter-sidebar open" : "filter-sidebar"}
      aria-label={t("mods.filter.title")}
      style={accentStyle}
      data-source={source}
      aria-hidden={!open}
      inert={!open}
    >
      <div className="filter-sidebar-inner menu-scroll">
        <div className="filter-sidebar-top">
          <SegmentedControl
            size="sm"
            value={tab}
            options={[
              { id: "filters", label: t("mods.filter.tabFilters") },
              { id: "advanced", label: t("mods.filter.tabAdvanced") },
            ]}
            onChange={setTab}
          />
          {active > 0 && (
            <button type="button" className="btn btn-sm btn-ghost" onClick={() => onChange(defaultContentFilters())}>
              {t("mods.filter.clear")}
            </button>
          )}
        </div>
        {loading && !options ? (
          <div className="filter-hint text-muted">{t("mods.filter.loading")}</div>
        ) : tab === "filters" ? (
          <FiltersTab {...tabProps} />
        ) : (
          <AdvancedTab {...tabProps} versionSearch={versionSearch} onVersionSearch={setVersionSearch} />
        )}
      </div>
    </aside>
  );
}
