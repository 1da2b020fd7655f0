// One schematic's page: pictures, facts, description, required mods, materials and versions, with
// Add, or Uninstall and Convert for the installed copy. The card's data stands in until (and
// unless) the detail answers.
import { Box, Download, Eye, Puzzle, Star, Tag } from "lucide-react";
import { useEffect, useState, type CSSProperties } from "react";
import { schematicDetail } from "../../../api/schematics";
import { copyText } from "../../../api/shell";
import { buildSettings } from "../../../build_settings";
import { BrowseDetail, CachedImage, Spinner } from "../../../components/browse";
import { MarkdownView } from "../../../components/markdown_view";
import { toast } from "../../../components/toasts";
import { formatNumber, useLocale, useT } from "../../../i18n";
import { schematicsTexts } from "../../../i18n/fixed_texts";
import { failureText } from "../../../api/failure_text";
import { isConvertible } from "../formats";
import { providerLabel } from "../providers";
import type { RequiredModRef } from "../required_mod";
import { isConverted, type InstalledSchematic } from "../schematic_rules";
import { blockIconUrl, compactCount, materialsText, uploadDate, watchedProvider } from "./browser_rules";
import type { Material, SchematicDetail as Detail, SchematicHit } from "./browser_types";
import { PictureViewer } from "./picture_viewer";

export const copiedFor = 1800;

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

type Loaded = { state: "loading" } | { state: "loaded"; detail: Detail } | { state: "failed"; message: string };

const list = <T,>(value: T[] | null | undefined): T[] => (Array.isArray(value) ? value : []);

function BlockIcon({ blockId }: { blockId?: string | null }) {
  const url = blockIconUrl(buildSettings.blockIconService, blockId);
  const [failed, setFailed] = useState(false);
  if (!url || failed) return <Box size={18} className="schematic-block-generic" aria-hidden="true" />;
  return <img src={url} alt="" width={20} height={20} onError={() => setFailed(true)} />;
}

function MaterialRows({ materials }: { materials: Material[] }) {
  return (
    <ul className="schematic-materials menu-scroll">
      {materials.map((material, index) => (
        <li key={`${material.block_id ?? material.name}:${index}`}>
          <BlockIcon blockId={material.block_id} />
          <span className="schematic-material-name">{material.name}</span>
          {material.block_id && <span className="schematic-material-id text-muted">{material.block_id}</span>}
          {material.count > 0 && <span className="schematic-material-count">{`×${material.count}`}</span>}
        </li>
      ))}
    </ul>
  );
}

export function SchematicDetailView(props: SchematicDetailViewProps) {
  const { hit, installed, busy } = props;
  const t = useT();
  const locale = useLocale();
  const [loaded, setLoaded] = useState<Loaded>({ state: "loading" });
  const [error, setError] = useState<string | null>(null);
  const [removed, setRemoved] = useState(false);
  const [viewerAt, setViewerAt] = useState<number | null>(null);
  const [copied, setCopied] = useState(false);
  const [openingMod, setOpeningMod] = useState<string | null>(null);

  useEffect(() => {
    // Left before the answer came: it is dropped.
    let current = true;
    setLoaded({ state: "loading" });
    schematicDetail(hit.source, hit.project_id).then(
      (answer) => current && setLoaded({ state: "loaded", detail: (answer ?? {}) as Detail }),
      (failure: unknown) => {
        if (!current) return;
        setLoaded({ state: "failed", message: failureText(failure) });
        setError(failureText(failure));
      },
    );
    return () => {
      current = false;
    };
  }, [hit.source, hit.project_id]);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), copiedFor);
    return () => clearTimeout(timer);
  }, [copied]);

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

  const copyMaterials = async (materials: Material[]) => {
    try {
      await copyText(materialsText(materials));
      setCopied(true);
      toast(t("schematics.materialsCopied"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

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

  const actions = copy ? (
    <>
      <button type="button" className="btn btn-secondary" disabled={busy} onClick={() => void uninstall(copy)}>
        {t("schematics.uninstall")}
      </button>
      <button
        type="button"
        className="btn btn-primary"
        disabled={busy || !isConvertible(copy.format)}
        title={isConvertible(copy.format) ? t("schematics.convert") : t("schematics.convertUnsupported", { format: copy.format })}
        onClick={() => void act(() => props.onConvert(copy, title))}
      >
        {t("schematics.convert")}
      </button>
    </>
  ) : (
    <button type="button" className="btn btn-primary" disabled={busy} onClick={() => void act(() => props.onAdd(detail))}>
      {busy && <Spinner size={14} />}
      {hit.source === watchedProvider ? t("schematics.continueOnSite") : t("common.add")}
    </button>
  );

  const downloads = typeof detail?.downloads === "number" ? detail.downloads : (hit.downloads ?? 0);
  const facts = (
    <div className="schematic-facts">
      {(detail?.author || hit.author) && <span>{`${t("schematics.by")} ${detail?.author || hit.author}`}</span>}
      {detail?.uploaded_at && <span>{uploadDate(detail.uploaded_at, locale)}</span>}
      {detail?.supports_views && typeof detail.views === "number" && (
        <span>
          <Eye size={12} aria-hidden="true" /> {compactCount(detail.views, locale)}
        </span>
      )}
      <span>
        <Download size={12} aria-hidden="true" /> {compactCount(downloads, locale)}
      </span>
      {typeof detail?.rating === "number" && (
        <span>
          <Star size={12} aria-hidden="true" /> {formatNumber(detail.rating, locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 })}
        </span>
      )}
    </div>
  );
  const subtitle = (
    <>
      {(detail?.excerpt || hit.description) && <div className="schematic-excerpt">{detail?.excerpt || hit.description}</div>}
      {copy && isConverted(copy) && (
        <div className="schematic-converted-note">
          {t("schematics.convertedFromTo", { original: copy.original_format ?? "", format: copy.format })}
        </div>
      )}
      {facts}
      {hit.source === watchedProvider && <div className="schematic-notice">{t("schematics.minecraftBrowseWarning")}</div>}
    </>
  );

  let body;
  if (loaded.state === "loading") {
    body = (
      <div className="browse-results-state">
        <Spinner size={20} />
      </div>
    );
  } else if (detail) {
    const size = detail.dimensions ?? {};
    const gallery = list(detail.gallery).filter((entry) => typeof entry === "string" && entry !== "");
    const mods = list(detail.required_mod_details);
    const materials = list(detail.materials);
    const history = list(detail.version_history);
    const categories = list(detail.categories);
    const tags = list(detail.tags);
    const dependencies = (detail.dependencies_html ?? "").trim();
    body = (
      <div className="schematic-detail-body">
        <div className="schematic-chips">
          {((size.x ?? 0) > 0 || (size.y ?? 0) > 0) && <span className="hit-chip">{`${size.x ?? 0} × ${size.y ?? 0} × ${size.z ?? 0}`}</span>}
          {(detail.block_count ?? 0) > 0 && <span className="hit-chip">{`${compactCount(detail.block_count ?? 0, locale)} ${t("schematics.blocks")}`}</span>}
          {detail.minecraft_version && <span className="hit-chip">{schematicsTexts.mcVersionChip(detail.minecraft_version)}</span>}
          {detail.createmod_version && <span className="hit-chip">{schematicsTexts.createVersionChip(detail.createmod_version)}</span>}
        </div>
        {(categories.length > 0 || tags.length > 0) && (
          <section className="schematic-section">
            <h3>{t("schematics.categories")}</h3>
            <div className="schematic-chips">
              {categories.map((category) => (
                <span key={category} className="hit-chip">
                  {category}
                </span>
              ))}
              {tags.length > 0 && <Tag size={12} aria-hidden="true" />}
              {tags.map((tag) => (
                <span key={tag} className="hit-chip">
                  {tag}
                </span>
              ))}
            </div>
          </section>
        )}
        {gallery.length > 0 && (
          <section className="schematic-section">
            <h3>{t("schematics.gallery")}</h3>
            <div className="schematic-gallery">
              {gallery.slice(0, 9).map((picture, index) => (
                <button key={`${picture}:${index}`} type="button" className="schematic-gallery-item pressable" onClick={() => setViewerAt(index)}>
                  <CachedImage src={picture} loading="lazy" />
                </button>
              ))}
            </div>
          </section>
        )}
        {detail.description_html && (
          <section className="schematic-section">
            <h3>{t("schematics.description")}</h3>
            <MarkdownView>{detail.description_html}</MarkdownView>
          </section>
        )}
        {(mods.length > 0 || dependencies !== "") && (
          <section className="schematic-section">
            <h3>{t("schematics.requiredMods")}</h3>
            <div className="schematic-mods">
              {mods.map((mod) => (
                <button
                  key={mod.id}
                  type="button"
                  className="schematic-mod pressable"
                  disabled={openingMod !== null}
                  onClick={() => void openMod(mod)}
                >
                  {mod.image_url ? <CachedImage src={mod.image_url} width={28} height={28} /> : <Puzzle size={20} aria-hidden="true" />}
                  <span className="schematic-mod-name">{mod.name}</span>
                  <span className="schematic-mod-id text-muted">{mod.id}</span>
                  {openingMod === mod.id && <Spinner size={14} />}
                </button>
              ))}
            </div>
            {dependencies !== "" && <MarkdownView>{dependencies}</MarkdownView>}
          </section>
        )}
        {materials.length > 0 && (
          <section className="schematic-section">
            <div className="schematic-section-head">
              <h3>{t("schematics.materials")}</h3>
              <span className="text-muted">{t("schematics.materialCount", { count: materials.length })}</span>
              <button type="button" className="btn btn-secondary btn-sm" onClick={() => void copyMaterials(materials)}>
                {copied ? t("schematics.copied") : t("schematics.copyMaterials")}
              </button>
            </div>
            <MaterialRows materials={materials} />
          </section>
        )}
        {history.length > 0 && (
          <section className="schematic-section">
            <h3>{t("schematics.versionHistory")}</h3>
            <ul className="schematic-history">
              {history.map((entry, index) => (
                <li key={`${entry.version ?? ""}:${index}`}>
                  <span className="schematic-history-version">{entry.version}</span>
                  <span className="text-muted">{entry.date}</span>
                  <span>{entry.changes}</span>
                </li>
              ))}
            </ul>
          </section>
        )}
        {viewerAt !== null && <PictureViewer pictures={gallery} start={viewerAt} onClose={() => setViewerAt(null)} />}
      </div>
    );
  }

  const image = detail?.featured_image || hit.icon_url;
  return (
    <BrowseDetail
      hit={{ ...hit, title, icon_url: image ?? null }}
      accentStyle={props.accentStyle}
      badge={<span className="schematic-provider-badge">{label}</span>}
      subtitle={subtitle}
      onExternal={props.pageUrl ? props.onOpenPage : undefined}
      externalTitle={t("schematics.viewOnProvider", { provider: label })}
      actions={actions}
      error={error}
      body={body}
    />
  );
}
