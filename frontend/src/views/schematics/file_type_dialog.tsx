// "Choose file type": the format of a download or a conversion, in the provider's colours. It
// stands above every other dialog, the schematic browser included, and takes Escape first.
import { useEffect, useId, useRef } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { useLightTheme } from "../content/add_content/use_light_theme";
import { offeredFormats } from "./formats";
import { providerAccentStyle } from "./providers";

export interface FileTypeDialogProps {
  /** The schematic's title, named in the line under the heading. */
  title: string;
  formats: readonly string[];
  nativeFormats: readonly string[];
  recommended?: string | null;
  provider: string;
  mode: "download" | "convert";
  /** Runs at once with the chosen format; the opener removes the dialog. */
  onChoose(format: string): void;
  /** Runs once the dialog has faded without a choice. */
  onClose(): void;
}

/** The mods that read a format; formats without a line are left out. */
const readerKeys: Readonly<Record<string, string>> = {
  nbt: "schematics.fileType.readers.nbt",
  litematic: "schematics.fileType.readers.litematic",
  schem: "schematics.fileType.readers.schem",
};

export function FileTypeDialog({ title, formats, nativeFormats, recommended = null, provider, mode, onChoose, onClose }: FileTypeDialogProps) {
  const t = useT();
  const headingId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const chosen = useRef(false);

  // In the capture phase of the window: before the browser's and every frame dialog's handler.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      event.stopImmediatePropagation();
      close();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [close]);

  const choose = (format: string) => {
    if (closing || chosen.current) return;
    chosen.current = true;
    onChoose(format);
  };
  const natives = nativeFormats.map((entry) => entry.toLowerCase());

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={headingId} width={520} layer="top">
      <div className="file-type-dialog" style={providerAccentStyle(provider, light)} data-provider={provider}>
        <div className="dialog-head">
          <h2 id={headingId} className="dialog-title">
            {t("schematics.fileType.title")}
          </h2>
        </div>
        <div className="dialog-body">
          <p className="file-type-lead text-muted">
            {mode === "convert" ? t("schematics.fileType.convert", { title }) : t("schematics.fileType.download", { title })}
          </p>
          <div className="file-type-grid">
            {offeredFormats(formats).map((format) => {
              const readers = Object.hasOwn(readerKeys, format) ? t(readerKeys[format]) : null;
              return (
                <button key={format} type="button" className="file-type-option" onClick={() => choose(format)}>
                  <span className="file-type-name">
                    .{format}
                    {format === recommended && <span className="file-type-recommended">{t("schematics.fileType.recommended")}</span>}
                  </span>
                  {readers && <span className="file-type-readers">{readers}</span>}
                  <span className="file-type-native text-muted">
                    {natives.includes(format.toLowerCase()) ? t("schematics.fileType.native") : t("schematics.fileType.nonNative")}
                  </span>
                </button>
              );
            })}
          </div>
        </div>
        <div className="dialog-actions">
          <button type="button" className="btn btn-secondary" onClick={close}>
            {t("common.cancel")}
          </button>
        </div>
      </div>
    </FrameDialog>
  );
}
