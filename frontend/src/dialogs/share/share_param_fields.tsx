// The fields of the shared pack's settings form that are more than one input: a text setting, the
// memory bounds, the Java arguments as lines, and the news as an address or written in place.
import { useEffect, useState } from "react";
import { Field, inputClass, NumberField } from "../../components/widgets";
import { useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";
import { jvmArgsOf, newsByAddress, withMemory, withNews, withText, writeNews, type SharePackParams, type TextParam } from "./share_params";

const memoryStep = 256;

export interface ParamFieldProps {
  params: SharePackParams;
  onParams: (params: SharePackParams) => void;
}

export function ParamText({ params, onParams, field, label, placeholder }: ParamFieldProps & { field: TextParam; label: string; placeholder?: string }) {
  return (
    <input
      type="text"
      className={inputClass}
      aria-label={label}
      placeholder={placeholder}
      value={params[field] ?? ""}
      onChange={(event) => onParams(withText(params, field, event.target.value))}
    />
  );
}

export function MemoryFields({ params, onParams }: ParamFieldProps) {
  const t = useT();
  return (
    <div className="share-memory">
      <Field label={t("share.paramMinRam")}>
        <NumberField
          value={params.min_memory_mb}
          min={0}
          step={memoryStep}
          placeholder={shareTexts.none}
          ariaLabel={t("share.paramMinRam")}
          onChange={(value) => onParams(withMemory(params, "min_memory_mb", value))}
        />
      </Field>
      <Field label={t("share.paramMaxRam")}>
        <NumberField
          value={params.max_memory_mb}
          min={0}
          step={memoryStep}
          placeholder={shareTexts.none}
          ariaLabel={t("share.paramMaxRam")}
          onChange={(value) => onParams(withMemory(params, "max_memory_mb", value))}
        />
      </Field>
    </div>
  );
}

/** The Java arguments as typed; read into the list line by line, replaced when the list changes elsewhere. */
export function JvmLinesField({ args, onLines }: { args: readonly string[]; onLines: (lines: string) => void }) {
  const t = useT();
  const [lines, setLines] = useState(() => args.join("\n"));
  useEffect(() => {
    setLines((typed) => (JSON.stringify(jvmArgsOf(typed)) === JSON.stringify(args) ? typed : args.join("\n")));
  }, [args]);
  return (
    <textarea
      className={`${inputClass} font-mono share-jvm`}
      rows={4}
      aria-label={t("share.paramJvmArgs")}
      placeholder={t("share.paramJvmArgsPlaceholder")}
      value={lines}
      onChange={(event) => {
        setLines(event.target.value);
        onLines(event.target.value);
      }}
    />
  );
}

export function NewsField({ params, onParams }: ParamFieldProps) {
  const t = useT();
  return (
    <Field label={t("share.paramNewsUrl")}>
      {params.news === null ? (
        <>
          <ParamText params={params} onParams={onParams} field="news_url" label={t("share.paramNewsUrl")} />
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onParams(writeNews(params))}>
            {t("share.newsWriteManually")}
          </button>
        </>
      ) : (
        <>
          <input
            type="text"
            className={inputClass}
            aria-label={t("share.newsTitlePlaceholder")}
            placeholder={t("share.newsTitlePlaceholder")}
            value={params.news.title}
            onChange={(event) => onParams(withNews(params, { title: event.target.value }))}
          />
          <textarea
            className={inputClass}
            rows={4}
            aria-label={t("share.newsBodyPlaceholder")}
            placeholder={t("share.newsBodyPlaceholder")}
            value={params.news.body}
            onChange={(event) => onParams(withNews(params, { body: event.target.value }))}
          />
          <p className="field-hint">{t("share.newsManualHint")}</p>
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onParams(newsByAddress(params))}>
            {t("share.newsUseUrl")}
          </button>
        </>
      )}
    </Field>
  );
}
