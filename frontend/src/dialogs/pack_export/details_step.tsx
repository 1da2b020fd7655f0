// Step two: the pack's name, author and version, and the signing box while unsup is active (the
// share dialog shows the same box).
import { Copy, RefreshCw } from "lucide-react";
import { Field, Switch } from "../../components/widgets";
import { useT } from "../../i18n";
import { authorStored, signingActive, unsupActive, type ExportSetup, type SignFormat } from "./export_setup";

const k = "instanceSettings.export.modal.";

export interface DetailsStepProps {
  setup: ExportSetup;
  mcVersion: string;
  loader: string;
  publicKey: string | null;
  /** A selected mod comes from CurseForge. */
  curseforgeSelected: boolean;
  onChange: (change: Partial<Pick<ExportSetup, "packName" | "author" | "version" | "sign" | "signFormat">>) => void;
  onCopyKey: () => void;
  onRegenerate: () => void;
}

export function DetailsStep({ setup, mcVersion, loader, publicKey, curseforgeSelected, onChange, onCopyKey, onRegenerate }: DetailsStepProps) {
  const t = useT();
  const withAuthor = authorStored(setup.format);
  return (
    <div className="pack-export-step">
      <h3 className="pack-export-step-title">{t(k + "stepDetails")}</h3>
      <Field label={t(k + "packName")}>
        <input
          type="text"
          className="text-input"
          aria-label={t(k + "packName")}
          value={setup.packName}
          onChange={(event) => onChange({ packName: event.target.value })}
        />
      </Field>
      <Field
        label={
          <>
            {t(k + "author")}
            {!withAuthor && <span className="muted"> · {t(k + "authorUnsupported")}</span>}
          </>
        }
      >
        <input
          type="text"
          className={`text-input${withAuthor ? "" : " struck"}`}
          aria-label={t(k + "author")}
          disabled={!withAuthor}
          value={withAuthor ? setup.author : ""}
          onChange={(event) => onChange({ author: event.target.value })}
        />
      </Field>
      <Field label={t(k + "version")}>
        <input
          type="text"
          className="text-input"
          aria-label={t(k + "version")}
          value={setup.version}
          onChange={(event) => onChange({ version: event.target.value })}
        />
      </Field>
      <div className="pack-export-chips">
        <span className="chip">{mcVersion}</span>
        <span className="chip">{loader}</span>
      </div>
      {unsupActive(setup) && (
        <SigningBox
          setup={setup}
          publicKey={publicKey}
          curseforgeSelected={curseforgeSelected}
          onChange={onChange}
          onCopyKey={onCopyKey}
          onRegenerate={onRegenerate}
        />
      )}
    </div>
  );
}

export interface SigningBoxProps {
  setup: ExportSetup;
  publicKey: string | null;
  curseforgeSelected: boolean;
  onChange: (change: Partial<Pick<ExportSetup, "sign" | "signFormat">>) => void;
  onCopyKey: () => void;
  /** Without it the key cannot be replaced here (nor is its replacement warned about). */
  onRegenerate?: () => void;
}

/** The signing switch, format, public key and hash warning of a packwiz pack with unsup flavors. */
export function SigningBox({ setup, publicKey, curseforgeSelected, onChange, onCopyKey, onRegenerate }: SigningBoxProps) {
  const t = useT();
  return (
    <div className="pack-export-sign">
      <div className="toggle-row">
        <div className="toggle-row-text">
          <div className="toggle-row-label">{t(k + "signTitle")}</div>
          <div className="toggle-row-description">{t(k + "signDesc")}</div>
        </div>
        <Switch checked={setup.sign} onChange={(sign) => onChange({ sign })} ariaLabel={t(k + "signTitle")} />
      </div>
      {signingActive(setup) && (
        <>
          <span className="chip-pair" role="group">
            {(["signify", "ed25519"] as SignFormat[]).map((format) => (
              <button
                key={format}
                type="button"
                className={`chip-btn${setup.signFormat === format ? " active" : ""}`}
                aria-pressed={setup.signFormat === format}
                onClick={() => onChange({ signFormat: format })}
              >
                {format}
              </button>
            ))}
          </span>
          <div className="pack-export-key">
            <div className="field-label">{t(k + "publicKey")}</div>
            <code className="font-mono">{publicKey === null ? t(k + "keyLoading") : `public_key=${publicKey}`}</code>
            <div className="pack-export-key-actions">
              <button type="button" className="btn btn-ghost btn-sm" disabled={publicKey === null} onClick={onCopyKey}>
                <Copy size={13} aria-hidden="true" />
                {t(k + "copy")}
              </button>
              {onRegenerate && (
                <button type="button" className="btn btn-ghost btn-sm" onClick={onRegenerate}>
                  <RefreshCw size={13} aria-hidden="true" />
                  {t(k + "regenerate")}
                </button>
              )}
            </div>
          </div>
          {onRegenerate && <p className="field-hint">{t(k + "signHint")}</p>}
          {curseforgeSelected && <p className="field-hint text-danger">{t(k + "signInsecureHash")}</p>}
        </>
      )}
    </div>
  );
}
