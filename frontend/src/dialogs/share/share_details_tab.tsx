// The live share's repository facts and the shared pack's settings form.
import { Loader2 } from "lucide-react";
import { Field, inputClass } from "../../components/widgets";
import { useT } from "../../i18n";
import { JvmLinesField, MemoryFields, NewsField, ParamText } from "./share_param_fields";
import { paramsChanged, withJvmLines, withText, type SharePackParams } from "./share_params";
import { RepoFactsBlock } from "./share_repo_facts";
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

export function ShareDetailsTab(props: ShareDetailsTabProps) {
  const { params, onParams } = props;
  const t = useT();

  return (
    <div className="share-details">
      <RepoFactsBlock facts={props.facts} factsFailed={props.factsFailed} loadingFacts={props.loadingFacts} onRefresh={props.onRefreshFacts} />

      <section className="share-block">
        <h3 className="share-block-title">{t("share.paramsTitle")}</h3>
        <p className="field-hint">{t("share.paramsHint")}</p>
        <Field label={t("share.paramAuthor")}>
          <ParamText params={params} onParams={onParams} field="author" label={t("share.paramAuthor")} placeholder={t("share.paramAuthorPlaceholder")} />
        </Field>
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
        <MemoryFields params={params} onParams={onParams} />
        <Field label={t("share.paramJvmArgs")} hint={t("share.paramJvmArgsHint")}>
          <JvmLinesField args={params.jvm_args} onLines={(lines) => onParams(withJvmLines(params, lines))} />
        </Field>
        <NewsField params={params} onParams={onParams} />
        <Field label={t("share.paramPlayercountUrl")} hint={t("share.paramPlayercountHint")}>
          <ParamText params={params} onParams={onParams} field="playercount_url" label={t("share.paramPlayercountUrl")} />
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
