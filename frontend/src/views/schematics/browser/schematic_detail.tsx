// One schematic's page: pictures, facts, description, required mods, materials and versions, with
// Add, or Uninstall and Convert for the installed copy. The card's data stands in until (and
// unless) the detail answers.
import { useState, type CSSProperties } from "react";
import { BrowseDetail, Spinner } from "../../../components/browse";
import { toast } from "../../../components/toasts";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import { providerLabel } from "../providers";
import type { RequiredModRef } from "../required_mod";
import type { InstalledSchematic } from "../schematic_rules";
import type { SchematicDetail as Detail, SchematicHit } from "./browser_types";
import { DetailActions, DetailSubtitle } from "./detail_head";
import { DetailSections } from "./detail_sections";
import { useMaterialsCopy } from "./use_materials_copy";
import { useSchematicDetail } from "./use_schematic_detail";

export interface SchematicDetailViewProps {
  hit: SchematicHit;
  /** The installed copy, when the instance has one. */
  installed: InstalledSchematic | null;
  pageUrl: string | null;
  busy: boolean;
  accentStyle?: CSSProperties;
  /** Each resolves to the text for the error box, or null. */
  onAdd(detail: Detail | null): Promise<string | null>;
  onUninstall(row: InstalledSchematic): Promise<string | null>;
  onConvert(row: InstalledSchematic, title: string): Promise<string | null>;
  onOpenPage(): void;
  onRequiredMod(mod: RequiredModRef): Promise<void>;
}

export function SchematicDetailView(props: SchematicDetailViewProps) {
  const { hit, installed, busy } = props;
  const t = useT();
  const [error, setError] = useState<string | null>(null);
  const [removed, setRemoved] = useState(false);
  const [viewerAt, setViewerAt] = useState<number | null>(null);
  const [openingMod, setOpeningMod] = useState<string | null>(null);
  const loaded = useSchematicDetail(hit, setError);
  const { copied, copyMaterials } = useMaterialsCopy();

  const detail = loaded.state === "loaded" ? loaded.detail : null;
  const title = detail?.title || hit.title;
  const copy = installed && !removed ? installed : null;
  const label = providerLabel(hit.source);

  const act = async (job: () => Promise<string | null>) => {
    if (busy) return;
    const message = await job();
    if (message) setError(message);
  };
  const uninstall = (row: InstalledSchematic) =>
    act(async () => {
      const message = await props.onUninstall(row);
      if (message === null) setRemoved(true);
      return message;
    });

  const openMod = async (mod: RequiredModRef) => {
    setOpeningMod(mod.id);
    try {
      await props.onRequiredMod(mod);
    } catch (failure) {
      toast(t("schematics.modOpenFailed", { name: mod.name, error: failureText(failure) }), "error");
    } finally {
      setOpeningMod(null);
    }
  };

  const actions = (
    <DetailActions
      hit={hit}
      copy={copy}
      busy={busy}
      onAdd={() => void act(() => props.onAdd(detail))}
      onUninstall={(row) => void uninstall(row)}
      onConvert={(row) => void act(() => props.onConvert(row, title))}
    />
  );
  const body =
    loaded.state === "loading" ? (
      <div className="browse-results-state">
        <Spinner size={20} />
      </div>
    ) : detail ? (
      <DetailSections
        detail={detail}
        openingMod={openingMod}
        onOpenMod={(mod) => void openMod(mod)}
        copied={copied}
        onCopyMaterials={(materials) => void copyMaterials(materials)}
        viewerAt={viewerAt}
        onViewer={setViewerAt}
      />
    ) : undefined;

  const image = detail?.featured_image || hit.icon_url;
  return (
    <BrowseDetail
      hit={{ ...hit, title, icon_url: image ?? null }}
      accentStyle={props.accentStyle}
      badge={<span className="schematic-provider-badge">{label}</span>}
      subtitle={<DetailSubtitle hit={hit} detail={detail} copy={copy} />}
      onExternal={props.pageUrl ? props.onOpenPage : undefined}
      externalTitle={t("schematics.viewOnProvider", { provider: label })}
      actions={actions}
      error={error}
      body={body}
    />
  );
}
