// The schematic sites' filter column and their options. `schematics_filters` names choices by
// value and label; the browse kit's options cache keeps them per provider for the run, and the
// provider-only choices (themes, sizes) are read back from the answer kept here alongside.
import { Check } from "lucide-react";
import type { CSSProperties } from "react";
import type { FilterOptions, SchematicFilters } from "../../../api/commands.generated";
import { defaultContentFilters, type ContentFilters } from "../../../api/content_filters";
import { schematicsFilters } from "../../../api/schematics";
import { Select } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { chosenCategory, chosenCreateVersion, chosenMcVersion, schematicFilterCount, type SchematicFilterState } from "./schematic_browser_rules";
import type { FilterValue, SchematicFilterOptions } from "./browser_types";

export const sortValues = ["best_match", "trending", "newest", "oldest", "highest_rated", "lowest_rated", "most_viewed", "least_viewed"] as const;

// Page-lifetime: the last answer of each provider.
const answers = new Map<string, SchematicFilterOptions>();

/** A choice without a label is named by its value. */
const values = (list: readonly FilterValue[]): FilterValue[] => list.map(({ value, label }) => ({ value, label: label || value }));

export function readSchematicFilters(answer: SchematicFilters): SchematicFilterOptions {
  return {
    categories: values(answer.categories),
    mc_versions: values(answer.mc_versions),
    create_versions: values(answer.create_versions),
    themes: values(answer.themes),
    sizes: values(answer.sizes),
  };
}

const noOptions: SchematicFilterOptions = { categories: [], mc_versions: [], create_versions: [], themes: [], sizes: [] };

/** The loader handed to `useBrowseFilters`: the answer is kept here and given to the kit in its own shape. */
export async function loadSchematicFilters(provider: string): Promise<FilterOptions> {
  const options = readSchematicFilters(await schematicsFilters(provider));
  answers.set(provider, options);
  return {
    categories: options.categories.map((entry) => ({ id: entry.value, name: entry.label, icon: null })),
    gameVersions: options.mc_versions.map((entry) => entry.value),
    loaders: options.create_versions.map((entry) => entry.value),
    licenses: [],
    sorts: [],
    supportsEnvironment: false,
    supportsAdvancedFacets: false,
  };
}

export const schematicFilterAnswer = (provider: string): SchematicFilterOptions | null => answers.get(provider) ?? null;

export interface SchematicFilterSidebarProps {
  open: boolean;
  provider: string;
  options: SchematicFilterOptions | null;
  loading: boolean;
  state: SchematicFilterState;
  onFilters(filters: ContentFilters): void;
  onTheme(theme: string): void;
  onSize(size: string): void;
  accentStyle?: CSSProperties;
}

function Heading({ children }: { children: string }) {
  return <div className="filter-heading">{children}</div>;
}

export function SchematicFilterSidebar({ open, provider, options, loading, state, onFilters, onTheme, onSize, accentStyle }: SchematicFilterSidebarProps) {
  const t = useT();
  const { filters, theme, size } = state;
  const set = (change: Partial<ContentFilters>) => onFilters({ ...filters, ...change });
  const one = (value: string) => (value === "" ? [] : [value]);
  const category = chosenCategory(filters);

  const choice = (label: string, value: string, list: FilterValue[], anyLabel: string, onChange: (value: string) => void) => (
    <section className="filter-section">
      <Heading>{label}</Heading>
      <Select
        value={value}
        options={[{ value: "", label: anyLabel }, ...list.map((entry) => ({ value: entry.value, label: entry.label }))]}
        accentStyle={accentStyle}
        ariaLabel={label}
        onChange={onChange}
      />
    </section>
  );

  // A failed load leaves every section empty; the sort still works.
  const offered = options ?? noOptions;
  const body = (
    <>
      <section className="filter-section">
        <Heading>{t("mods.filter.sort")}</Heading>
        <Select
          value={filters.sort ?? "best_match"}
          options={sortValues.map((value) => ({ value, label: t(`schematics.sort.${value}`) }))}
          accentStyle={accentStyle}
          ariaLabel={t("mods.filter.sort")}
          onChange={(value) => set({ sort: value === "best_match" ? null : value })}
        />
      </section>
      <section className="filter-section">
        <Heading>{t("schematics.allCategories")}</Heading>
        <div className="filter-chips">
          {offered.categories.map((entry) => {
            const chosen = entry.value === category;
            return (
              <button
                key={entry.value}
                type="button"
                className={chosen ? "filter-chip chosen" : "filter-chip"}
                aria-pressed={chosen}
                onClick={() => set({ categories: chosen ? [] : [entry.value] })}
              >
                {chosen && <Check size={12} aria-hidden="true" />}
                {entry.label}
              </button>
            );
          })}
        </div>
      </section>
      {offered.themes.length > 0 && choice(t("schematics.theme"), theme, offered.themes, t("schematics.anyTheme"), onTheme)}
      {offered.sizes.length > 0 && choice(t("schematics.sizeFilter"), size, offered.sizes, t("schematics.anySize"), onSize)}
      {choice(t("schematics.allMcVersions"), chosenMcVersion(filters), offered.mc_versions, t("schematics.anyVersion"), (value) =>
        set({ gameVersions: one(value) }),
      )}
      {provider === "createmod" &&
        choice(t("schematics.allCreateVersions"), chosenCreateVersion(filters), offered.create_versions, t("schematics.anyVersion"), (value) =>
          set({ loaders: one(value) }),
        )}
    </>
  );

  return (
    <aside
      className={open ? "filter-sidebar open" : "filter-sidebar"}
      aria-label={t("mods.filter.title")}
      style={accentStyle}
      data-source={provider}
      aria-hidden={!open}
      inert={!open}
    >
      <div className="filter-sidebar-inner menu-scroll">
        <div className="filter-sidebar-top">
          <span className="filter-heading">{t("mods.filter.title")}</span>
          {schematicFilterCount(state) > 0 && (
            <button
              type="button"
              className="btn btn-sm btn-ghost"
              onClick={() => {
                onFilters(defaultContentFilters());
                onTheme("");
                onSize("");
              }}
            >
              {t("mods.filter.clear")}
            </button>
          )}
        </div>
        {loading && !options ? <div className="filter-hint text-muted">{t("mods.filter.loading")}</div> : body}
      </div>
    </aside>
  );
}
