// Above the search results: the sign-in notice of the watched provider and, on the search's home,
// the provider's trending, latest and highest rated lists.
import type { ReactNode } from "react";
import { Spinner, type BrowseHit } from "../../../components/browse";
import type { TFunction } from "../../../i18n";
import type { HomeLists, SchematicHit } from "./browser_types";
import { homeShown, watchedProvider } from "./schematic_browser_rules";

export interface BrowserHomeProps {
  provider: string;
  homeMode: boolean;
  home: HomeLists | null;
  row: (hit: BrowseHit, open: () => void) => ReactNode;
  onOpen: (hit: SchematicHit) => void;
}

/** The content above the results, or undefined when there is none. */
export function browserHome({ provider, homeMode, home, row, onOpen }: BrowserHomeProps, t: TFunction): ReactNode {
  const notice = provider === watchedProvider && (
    <div className="schematic-notice">
      <strong>{t("schematics.minecraftAccountTitle")}</strong>
      <span>{t("schematics.minecraftBrowseWarning")}</span>
    </div>
  );
  const homeSection = (key: string, hits: SchematicHit[]): ReactNode =>
    hits.length > 0 && (
      <section key={key} className="schematic-home-section">
        <h3>{t(`schematics.${key}`)}</h3>
        {hits.map((hit) => (
          <div key={hit.project_id} className="browse-row">
            {row(hit, () => onOpen(hit))}
          </div>
        ))}
      </section>
    );
  const shown = homeShown(home, provider);
  const homeLists = homeMode && shown !== "failed" && (
    <>
      {home && shown === "shown" ? (
        <>
          {homeSection("trending", home.trending)}
          {homeSection("latest", home.latest)}
          {homeSection("highest", home.highest)}
        </>
      ) : (
        <div className="browse-results-state">
          <Spinner size={20} />
        </div>
      )}
      <h3 className="schematic-more">{t("schematics.more")}</h3>
    </>
  );
  const above = (notice || homeLists) && (
    <>
      {notice}
      {homeLists}
    </>
  );
  return above || undefined;
}
