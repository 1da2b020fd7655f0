// The skin page: the account's look on a live player, the library of presets with the default
// skins below it, and the preset editor fed by uploads one file at a time.
import { ChevronDown, ChevronRight, Loader2, Plus, UserRound } from "lucide-react";
import { useEffect, useRef, useState, type DragEvent } from "react";
import * as api from "../../api";
import { textureAddress } from "../../components/texture_address";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { PlayerViewer } from "./player_viewer";
import { PresetCard, PreviewPicture } from "./preset_card";
import {
  cachedAccount,
  fetchBytes,
  fetchSections,
  loadAccount,
  type AccountSkins,
  type DefaultSection,
  type DefaultSkin,
  type SkinProfile,
} from "./skin_data";
import { SkinEditor, type EditorTarget } from "./skin_editor";
import { seedsFromFiles, takeInputFiles, type Seed } from "./skin_files";
import { duplicateName, isWebAddress, uniqueName, withVersion } from "./skin_names";
import "./skin.css";

export interface SkinScreenProps {
  accountId: string | null;
  username: string | null;
  onSkinApplied?: () => void;
}

export function SkinScreen({ accountId, username, onSkinApplied }: SkinScreenProps) {
  const t = useT();
  if (!accountId) {
    return (
      <div className="skin-screen skin-signin">
        <UserRound size={40} />
        <p>{t("skin.signInPrompt")}</p>
      </div>
    );
  }
  return <SkinLibrary accountId={accountId} username={username} onSkinApplied={onSkinApplied} />;
}

function SkinLibrary({ accountId, username, onSkinApplied }: SkinScreenProps & { accountId: string }) {
  const t = useT();
  const [library, setLibrary] = useState<AccountSkins | null>(() => cachedAccount(accountId).library);
  const [profile, setProfile] = useState<SkinProfile | null>(() => cachedAccount(accountId).profile);
  const [sections, setSections] = useState<DefaultSection[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [presetsOpen, setPresetsOpen] = useState(true);
  const [collapsed, setCollapsed] = useState<ReadonlySet<number>>(new Set());
  const [editor, setEditor] = useState<EditorTarget | null>(null);
  const [queue, setQueue] = useState<Seed[]>([]);
  const [dragging, setDragging] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const live = useRef(true);

  const reload = () => {
    if (!api.isDesktopShell()) return;
    loadAccount(
      accountId,
      (next) => live.current && setLibrary(next),
      (next) => {
        if (!live.current) return;
        setProfile(next);
        if (!api.getFaceTexture(accountId) && next.skin_url) api.setFaceTexture(accountId, next.skin_url);
      },
    );
  };

  useEffect(() => {
    live.current = true;
    reload();
    fetchSections().then((next) => live.current && setSections(next));
    return () => {
      live.current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [accountId]);

  const presets = library?.skins ?? [];
  const selectedId = library?.selected ?? null;
  const shown = presets.find((preset) => preset.id === selectedId) ?? null;
  const displayName = profile?.name || username || "Player";
  const shownTexture = shown ? api.fileSrc(shown.file) : (profile?.skin_url ?? null);
  const shownModel = shown?.model ?? profile?.model ?? "classic";
  const capeUrl = (id: string | null) => profile?.capes.find((cape) => cape.id === id)?.url ?? null;
  const activeCape = profile?.capes.find((cape) => cape.active) ?? null;
  const shownCape = shown ? capeUrl(shown.cape_id) : (activeCape?.url ?? null);

  const fail = (failure: unknown) => live.current && setError(failureText(failure));

  const openSeeds = (seeds: Seed[]) => {
    if (seeds.length === 0) return;
    setEditor({ kind: "new", seed: seeds[0] });
    setQueue(seeds.slice(1));
  };

  const takeFiles = (files: File[]) => {
    seedsFromFiles(files).then((seeds) => live.current && openSeeds(seeds), fail);
  };

  const closeEditor = () => {
    // The next waiting upload opens in its place.
    const [next, ...rest] = queue;
    setEditor(next ? { kind: "new", seed: next } : null);
    setQueue(rest);
  };

  const addSkin = () => {
    if (!profile?.skin_url) {
      picker.current?.click();
      return;
    }
    openSeeds([
      {
        name: uniqueName(displayName, presets.map((preset) => preset.name)),
        model: shownModel,
        capeId: shown ? shown.cape_id : (activeCape?.id ?? null),
        preview: shownTexture,
        texture: { url: profile.skin_url },
      },
    ]);
  };

  const fromDefault = async (skin: DefaultSkin) => {
    setQueue([]);
    try {
      const texture = isWebAddress(skin.texture) ? { url: skin.texture } : { data: await fetchBytes(skin.texture) };
      if (!live.current) return;
      setEditor({ kind: "new", seed: { name: skin.name, model: skin.model, capeId: null, preview: skin.texture, texture } });
    } catch (failure) {
      fail(failure);
    }
  };

  const apply = async (id: string, file: string) => {
    setBusy(true);
    try {
      await api.applySavedSkin(accountId, id);
      api.setFaceTexture(accountId, withVersion(api.fileSrc(file)));
      if (!live.current) return;
      setLibrary((current) => (current ? { ...current, selected: id } : current));
      toast(t("skin.appliedSkin"), "success");
      onSkinApplied?.();
      reload();
    } catch (failure) {
      fail(failure);
    } finally {
      if (live.current) setBusy(false);
    }
  };

  const remove = (id: string) => {
    api.deleteSkin(accountId, id).then(reload, fail);
  };

  const duplicate = (id: string, name: string) => {
    api
      .duplicateSkin(accountId, id, duplicateName(name, presets.map((preset) => preset.name)))
      .then(reload, fail);
  };

  const exportShown = () => {
    const source = shown?.file || profile?.skin_url;
    if (!source) return;
    api.exportSkin(source, shown?.name ?? `${displayName}-skin`).then(
      () => toast(t("skin.savedToDownloads"), "success"),
      fail,
    );
  };

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    takeFiles(Array.from(event.dataTransfer.files));
  };

  const toggleSection = (index: number) =>
    setCollapsed((current) => {
      const next = new Set(current);
      if (!next.delete(index)) next.add(index);
      return next;
    });

  return (
    <div className="skin-screen">
      <h1 className="skin-title">{t("skin.title")}</h1>
      {error !== null && (
        <div className="skin-error" role="alert">
          {error}
        </div>
      )}
      <div className="skin-columns">
        <div className="skin-side">
          <span className="skin-name-tag">{displayName}</span>
          <PlayerViewer
            texture={shownTexture ? textureAddress(shownTexture) : null}
            model={shownModel}
            cape={shownCape ? textureAddress(shownCape) : null}
            width={210}
            height={300}
          />
          <p className="skin-hint">{t("skin.dragToRotate")}</p>
          {shown && <p className="skin-shown-name">{shown.name}</p>}
          <div className="skin-side-actions">
            <button
              type="button"
              className="btn btn-secondary btn-sm"
              disabled={!shown}
              onClick={() => shown && setEditor({ kind: "edit", preset: shown })}
            >
              {t("skin.editSkin")}
            </button>
            <button type="button" className="btn btn-secondary btn-sm" onClick={exportShown}>
              {t("skin.saveSkin")}
            </button>
          </div>
        </div>
        <section
          className={`skin-library${dragging ? " dragging" : ""}`}
          data-testid="skin-library"
          onDragOver={(event) => {
            if (!event.dataTransfer.types.includes("Files")) return;
            event.preventDefault();
            setDragging(true);
          }}
          onDragLeave={(event) => {
            if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragging(false);
          }}
          onDrop={onDrop}
        >
          <button type="button" className="skin-section-title" aria-expanded={presetsOpen} onClick={() => setPresetsOpen((open) => !open)}>
            {presetsOpen ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
            {t("skin.yourPresets")}
          </button>
          {presetsOpen && (
            <div className="skin-grid">
              <button type="button" className="skin-card skin-add" onClick={addSkin}>
                {busy ? <Loader2 size={22} className="spin" /> : <Plus size={22} />}
                <span className="skin-card-name">{t("skin.addSkin")}</span>
                <span className="skin-hint">{t("skin.dragDropHint")}</span>
              </button>
              {presets.map((preset) => (
                <PresetCard
                  key={preset.id}
                  name={preset.name}
                  request={{
                    texture: api.fileSrc(preset.file),
                    model: preset.model,
                    cape: (() => {
                      const url = capeUrl(preset.cape_id);
                      return url ? textureAddress(url) : null;
                    })(),
                  }}
                  selected={preset.id === selectedId}
                  onOpen={() => setEditor({ kind: "edit", preset })}
                  onDuplicate={() => duplicate(preset.id, preset.name)}
                  onDelete={() => remove(preset.id)}
                  onApply={() => void apply(preset.id, preset.file)}
                />
              ))}
            </div>
          )}
          {sections.map((section, index) => (
            <div key={`${index}:${section.header}`}>
              <button
                type="button"
                className="skin-section-title"
                aria-expanded={!collapsed.has(index)}
                onClick={() => toggleSection(index)}
              >
                {collapsed.has(index) ? <ChevronRight size={14} /> : <ChevronDown size={14} />}
                {section.header}
              </button>
              {!collapsed.has(index) && (
                <div className="skin-grid">
                  {section.skins.map((skin) => (
                    <button
                      key={skin.name}
                      type="button"
                      className="skin-card"
                      title={t("skin.newPresetFrom", { name: skin.name })}
                      data-testid="skin-default"
                      onClick={() => void fromDefault(skin)}
                    >
                      <PreviewPicture request={{ texture: textureAddress(skin.texture), model: skin.model, cape: null }} />
                      <span className="skin-card-name">{skin.name}</span>
                    </button>
                  ))}
                </div>
              )}
            </div>
          ))}
          <input
            ref={picker}
            type="file"
            accept="image/png,.png"
            multiple
            hidden
            data-testid="skin-upload-input"
            onChange={(event) => takeFiles(takeInputFiles(event.currentTarget))}
          />
        </section>
      </div>
      {editor && (
        <SkinEditor
          key={editor.kind === "edit" ? `edit:${editor.preset.id}` : `new:${queue.length}:${editor.seed.name}`}
          accountId={accountId}
          target={editor}
          presets={presets}
          selectedId={selectedId}
          profile={profile}
          onClose={closeEditor}
          onSaved={(applied) => {
            toast(applied ? t("skin.appliedSkinCape") : t("skin.savedPreset"), "success");
            if (applied) onSkinApplied?.();
            reload();
          }}
          onError={(text) => live.current && setError(text)}
        />
      )}
    </div>
  );
}
