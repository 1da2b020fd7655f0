// The preset dialog's fields: the name with its problem, the texture to replace, the arm style
// and the cape, of the account's capes or none.
import { useRef } from "react";
import { textureAddress } from "../../components/texture_address";
import { inputClass } from "../../components/widgets";
import { useT } from "../../i18n";
import { CapeFront } from "./cape_tile";
import type { ProfileLook, SkinModel } from "./skin_data";
import type { nameProblem } from "./skin_names";

export interface SkinEditorFieldsProps {
  name: string;
  onName: (name: string) => void;
  problem: ReturnType<typeof nameProblem>;
  /** A problem is shown only once a name is typed. */
  showProblem: boolean;
  onReplaceTexture: (input: HTMLInputElement) => void;
  model: SkinModel;
  onModel: (model: SkinModel) => void;
  capes: ProfileLook["capes"];
  capeId: string | null;
  onCape: (id: string | null) => void;
}

export function SkinEditorFields(props: SkinEditorFieldsProps) {
  const { problem, showProblem } = props;
  const t = useT();
  const fileInput = useRef<HTMLInputElement>(null);
  return (
    <div className="skin-editor-fields">
      <label className="field">
        <span className="field-label">{t("instanceSettings.details.name")}</span>
        <input
          className={`${inputClass}${showProblem ? " skin-name-invalid" : ""}`}
          value={props.name}
          placeholder={t("skin.namePlaceholder")}
          aria-invalid={showProblem}
          onChange={(event) => props.onName(event.target.value)}
        />
        {showProblem && <span className="field-hint text-danger">{problem === "empty" ? t("skin.enterName") : t("skin.nameUsed")}</span>}
      </label>
      <div className="field">
        <span className="field-label">{t("skin.texture")}</span>
        <button type="button" className="btn btn-secondary btn-sm" onClick={() => fileInput.current?.click()}>
          {t("skin.replaceTexture")}
        </button>
        <input
          ref={fileInput}
          type="file"
          accept="image/png,.png"
          hidden
          data-testid="skin-replace-input"
          onChange={(event) => props.onReplaceTexture(event.currentTarget)}
        />
      </div>
      <ArmStyleField model={props.model} onModel={props.onModel} />
      <CapeField capes={props.capes} capeId={props.capeId} onCape={props.onCape} />
    </div>
  );
}

function ArmStyleField({ model, onModel }: { model: SkinModel; onModel: (model: SkinModel) => void }) {
  const t = useT();
  return (
    <div className="field">
      <span className="field-label">{t("skin.armStyle")}</span>
      <div className="skin-chips">
        {(["classic", "slim"] as const).map((value) => (
          <button
            key={value}
            type="button"
            className={`skin-chip${model === value ? " active" : ""}`}
            aria-pressed={model === value}
            onClick={() => onModel(value)}
          >
            {value === "classic" ? t("skin.wide") : t("skin.slim")}
          </button>
        ))}
      </div>
    </div>
  );
}

function CapeField({ capes, capeId, onCape }: { capes: ProfileLook["capes"]; capeId: string | null; onCape: (id: string | null) => void }) {
  const t = useT();
  return (
    <div className="field">
      <span className="field-label">{t("skin.cape")}</span>
      <div className="skin-capes">
        <button type="button" className={`skin-cape-tile${capeId === null ? " active" : ""}`} aria-pressed={capeId === null} onClick={() => onCape(null)}>
          {t("skin.none")}
        </button>
        {capes.map((cape) => (
          <button
            key={cape.id}
            type="button"
            title={cape.name}
            aria-label={cape.name}
            className={`skin-cape-tile${capeId === cape.id ? " active" : ""}`}
            aria-pressed={capeId === cape.id}
            onClick={() => onCape(cape.id)}
          >
            <CapeFront url={textureAddress(cape.url)} />
          </button>
        ))}
      </div>
      {capes.length === 0 && <p className="field-hint">{t("skin.noCapes")}</p>}
    </div>
  );
}
