// The sections of a schematic's page below its head, each shown only when the detail has something
// for it: size chips, categories, gallery, description, required mods, materials and versions.
import { Box, Puzzle, Tag } from "lucide-react";
import { useState } from "react";
import { buildSettings } from "../../../build_settings";
import { CachedImage, Spinner } from "../../../components/browse";
import { MarkdownView } from "../../../components/markdown_view";
import { useLocale, useT } from "../../../i18n";
import { schematicsTexts } from "../../../i18n/fixed_texts";
import type { RequiredModRef } from "../required_mod";
import { blockIconUrl, compactCount } from "./schematic_browser_rules";
import type { Material, SchematicDetail as Detail } from "./browser_types";
import { PictureViewer } from "./picture_viewer";

const list = <T,>(value: T[] | null | undefined): T[] => (Array.isArray(value) ? value : []);

export interface DetailSectionsProps {
  detail: Detail;
  /** The required mod being opened, if any: the mod buttons wait for it. */
  openingMod: string | null;
  onOpenMod: (mod: RequiredModRef) => void;
  copied: boolean;
  onCopyMaterials: (materials: Material[]) => void;
  viewerAt: number | null;
  onViewer: (at: number | null) => void;
}

export function DetailSections(props: DetailSectionsProps) {
  const { detail, viewerAt } = props;
  const t = useT();
  const gallery = list(detail.gallery).filter((entry) => typeof entry === "string" && entry !== "");
  const mods = list(detail.required_mod_details);
  const materials = list(detail.materials);
  const history = list(detail.version_history);
  const categories = list(detail.categories);
  const tags = list(detail.tags);
  const dependencies = (detail.dependencies_html ?? "").trim();
  return (
    <div className="schematic-detail-body">
      <SizeChips detail={detail} />
      {(categories.length > 0 || tags.length > 0) && <CategoriesSection categories={categories} tags={tags} />}
      {gallery.length > 0 && (
        <section className="schematic-section">
          <h3>{t("schematics.gallery")}</h3>
          <div className="schematic-gallery">
            {gallery.slice(0, 9).map((picture, index) => (
              <button key={`${picture}:${index}`} type="button" className="schematic-gallery-item pressable" onClick={() => props.onViewer(index)}>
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
        <RequiredModsSection mods={mods} dependencies={dependencies} openingMod={props.openingMod} onOpenMod={props.onOpenMod} />
      )}
      {materials.length > 0 && (
        <section className="schematic-section">
          <div className="schematic-section-head">
            <h3>{t("schematics.materials")}</h3>
            <span className="text-muted">{t("schematics.materialCount", { count: materials.length })}</span>
            <button type="button" className="btn btn-secondary btn-sm" onClick={() => props.onCopyMaterials(materials)}>
              {props.copied ? t("schematics.copied") : t("schematics.copyMaterials")}
            </button>
          </div>
          <MaterialRows materials={materials} />
        </section>
      )}
      {history.length > 0 && <HistorySection history={history} />}
      {viewerAt !== null && <PictureViewer pictures={gallery} start={viewerAt} onClose={() => props.onViewer(null)} />}
    </div>
  );
}

function SizeChips({ detail }: { detail: Detail }) {
  const t = useT();
  const locale = useLocale();
  const size = detail.dimensions ?? {};
  return (
    <div className="schematic-chips">
      {((size.x ?? 0) > 0 || (size.y ?? 0) > 0) && <span className="hit-chip">{`${size.x ?? 0} × ${size.y ?? 0} × ${size.z ?? 0}`}</span>}
      {(detail.block_count ?? 0) > 0 && <span className="hit-chip">{`${compactCount(detail.block_count ?? 0, locale)} ${t("schematics.blocks")}`}</span>}
      {detail.minecraft_version && <span className="hit-chip">{schematicsTexts.mcVersionChip(detail.minecraft_version)}</span>}
      {detail.createmod_version && <span className="hit-chip">{schematicsTexts.createVersionChip(detail.createmod_version)}</span>}
    </div>
  );
}

function CategoriesSection({ categories, tags }: { categories: string[]; tags: string[] }) {
  const t = useT();
  return (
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
  );
}

function RequiredModsSection(props: {
  mods: NonNullable<Detail["required_mod_details"]>;
  dependencies: string;
  openingMod: string | null;
  onOpenMod: (mod: RequiredModRef) => void;
}) {
  const { mods, dependencies, openingMod } = props;
  const t = useT();
  return (
    <section className="schematic-section">
      <h3>{t("schematics.requiredMods")}</h3>
      <div className="schematic-mods">
        {mods.map((mod) => (
          <button key={mod.id} type="button" className="schematic-mod pressable" disabled={openingMod !== null} onClick={() => props.onOpenMod(mod)}>
            {mod.image_url ? <CachedImage src={mod.image_url} width={28} height={28} /> : <Puzzle size={20} aria-hidden="true" />}
            <span className="schematic-mod-name">{mod.name}</span>
            <span className="schematic-mod-id text-muted">{mod.id}</span>
            {openingMod === mod.id && <Spinner size={14} />}
          </button>
        ))}
      </div>
      {dependencies !== "" && <MarkdownView>{dependencies}</MarkdownView>}
    </section>
  );
}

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

function HistorySection({ history }: { history: NonNullable<Detail["version_history"]> }) {
  const t = useT();
  return (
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
  );
}
