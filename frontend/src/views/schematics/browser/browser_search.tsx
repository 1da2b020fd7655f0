// The browser's search: the endless result list of the provider shown, with its filter column.
import type { CSSProperties, ReactNode } from "react";
import { BrowsePanel, type BrowseHit } from "../../../components/browse";
import { useT } from "../../../i18n";
import { schematicFilterCount } from "./schematic_browser_rules";
import type { SchematicHit } from "./browser_types";
import { SchematicFilterSidebar, schematicFilterAnswer } from "./schematic_filters";
import type { SchematicBrowserModel } from "./use_schematic_browser";

export interface BrowserSearchProps {
  browser: SchematicBrowserModel;
  row: (hit: BrowseHit, open: () => void) => ReactNode;
  above: ReactNode;
  accentStyle: CSSProperties;
  onOpen: (hit: SchematicHit) => void;
}

export function BrowserSearch({ browser, row, above, accentStyle, onOpen }: BrowserSearchProps) {
  const t = useT();
  const { state, dispatch, filters, filterState } = browser;
  const { provider } = state;
  const panelFilters = { ...filters, activeCount: schematicFilterCount(filterState) };
  return (
    <BrowsePanel
      source={provider}
      query={state.query}
      onQueryChange={(query) => dispatch({ type: "query", query })}
      placeholder={t("schematics.searchPlaceholder")}
      filters={panelFilters}
      fetchPage={browser.fetchPage}
      resetKey={`${provider}:${state.theme}:${state.size}`}
      scrollKey={provider}
      renderRow={row}
      onOpen={(hit) => onOpen(hit as SchematicHit)}
      emptyText={t("schematics.noResults")}
      startText={t("schematics.empty")}
      accentStyle={accentStyle}
      sidebar={
        <SchematicFilterSidebar
          open={filters.sidebarOpen}
          provider={provider}
          options={filters.options ? schematicFilterAnswer(provider) : null}
          loading={filters.optionsLoading}
          state={filterState}
          onFilters={filters.setFilters}
          onTheme={(theme) => dispatch({ type: "theme", theme })}
          onSize={(size) => dispatch({ type: "size", size })}
          accentStyle={accentStyle}
        />
      }
      above={above}
      footer={t("schematics.providerFooter")}
      hidden={state.detail !== null}
      autoFocus
    />
  );
}
