// The live share's repository facts and the shared pack's settings form.
import { Loader2, RefreshCw } from "lucide-react";
import { useEffect, useState } from "react";
import { formatSize } from "../../components/pack_contents";
import { Field, inputClass, NumberField } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";
import {
  jvmArgsOf,
  newsByAddress,
  paramsChanged,
  withJvmLines,
  withMemory,
  withNews,
  withText,
  writeNews,
  type SharePackParams,
  type TextParam,
} from "./share_params";
import { dateTimeText } from "./share_dialog_rules";
import type { RepoFacts } from "./share_dialog_state";

export interface ShareDetailsTabProps {
  facts: RepoFacts | null;
  factsFailed: boolean;
  loadingFacts: boolean;
  params: SharePackParams;
  savedParams: SharePackParams;
  saving: boolean;
  onRefreshFacts: () => void;
  onParams: (params: SharePackParams) => void;
  onSave: () => void;
}

const memoryStep = 256;

function FactTiles({ facts }: { facts: RepoFacts }) {
  const t = useT();
  const locale = useLocale();
  const tiles: [string, string][] = [
    [t("share.repoSize"), formatSize(facts.size_kb * 1024, locale)],
    [t("share.repoFiles"), String(facts.file_count)],
    [t("share.repoVisibility"), facts.private ? t("share.private") : t("share.public")],
    [t("share.repoPushed"), dateTimeText(facts.pushed_at, shareTexts.none, locale)],
    [t("share.repoStars"), String(facts.stargazers)],
    [t("share.repoForks"), String(facts.forks)],
  ];
  return (
    <div className="share-tiles">
      {tiles.map(([label, value]) => (
        <div key={label} className="share-tile">
          <span className="share-tile-label muted">{label}</span>
          <span className="share-tile-value">{value}</span>
        </div>
      ))}
    </div>
  );
}

/** The Java arguments as typed; read into the list line by line, replaced when the list changes elsewhere. */
function JvmLinesField({ args, onLines }: { args: readonly string[]; onLines: (lines: string) => void }) {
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

export function ShareDetailsTab(props: ShareDetailsTabProps) {
  const { facts, factsFailed, loadingFacts, params, onParams } = props;
  const t = useT();
  const textField = (field: TextParam, label: string, placeholder?: string) => (
    <input
      type="text"
      className={inputClass}
      aria-label={label}
      placeholder={placeholder}
      value={params[field] ?? ""}
      onChange={(event) => onParams(withText(params, field, event.target.value))}
    />
  );

  return (
    <div className="share-details">
      <section className="share-block">
        <div className="share-block-head">
          <h3 className="share-block-title">{t("share.repoInfoTitle")}</h3>
          <button
            type="button"
            className="icon-btn"
            title={t("share.refresh")}
            aria-label={t("share.refresh")}
            disabled={loadingFacts}
            onClick={props.onRefreshFacts}
          >
            <RefreshCw size={14} aria-hidden="true" className={loadingFacts ? "spin" : undefined} />
          </button>
        </div>
        {facts !== null ? (
          <FactTiles facts={facts} />
        ) : loadingFacts ? (
          <div className="share-loading">
            <Loader2 size={18} className="spin" aria-hidden="true" />
          </div>
        ) : (
          factsFailed && <p className="muted">{t("share.repoInfoError")}</p>
        )}
      </section>

      <section className="share-block">
        <h3 className="share-block-title">{t("share.paramsTitle")}</h3>
        <p className="field-hint">{t("share.paramsHint")}</p>
        <Field label={t("share.paramAuthor")}>{textField("author", t("share.paramAuthor"), t("share.paramAuthorPlaceholder"))}</Field>
        <Field label={t("share.paramDescription")}>
          <textarea
            className={inputClass}
            rows={3}
            aria-label={t("share.paramDescription")}
            placeholder={t("share.paramDescriptionPlaceholder")}
            value={params.description ?? ""}
            onChange={(event) => onParams(withText(params, "description", event.target.value))}
          />
        </Field>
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
        <Field label={t("share.paramJvmArgs")} hint={t("share.paramJvmArgsHint")}>
          <JvmLinesField args={params.jvm_args} onLines={(lines) => onParams(withJvmLines(params, lines))} />
        </Field>
        <Field label={t("share.paramNewsUrl")}>
          {params.news === null ? (
            <>
              {textField("news_url", t("share.paramNewsUrl"))}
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
        <Field label={t("share.paramPlayercountUrl")} hint={t("share.paramPlayercountHint")}>
          {textField("playercount_url", t("share.paramPlayercountUrl"))}
        </Field>
        <div className="share-actions">
          <button
            type="button"
            className="btn vizad-btn"
            disabled={props.saving || !paramsChanged(params, props.savedParams)}
            onClick={props.onSave}
          >
            {props.saving && <Loader2 size={14} className="spin" aria-hidden="true" />}
            {t("share.saveParams")}
          </button>
        </div>
      </section>
    </div>
  );
}
