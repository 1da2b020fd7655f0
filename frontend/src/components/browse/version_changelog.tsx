// One version's changelog, fetched the first time it is opened and kept after closing.
import { useEffect, useRef, useState } from "react";
import { contentChangelog } from "../../api/content";
import { useT } from "../../i18n";
import { MarkdownView } from "../markdown_view";
import { Spinner } from "./spinner";

export interface VersionChangelogProps {
  instanceId: string;
  projectId: string;
  versionId: string;
  source: string;
  /** Fetches on the first time it is set; the text stays once fetched. */
  enabled: boolean;
}

export function VersionChangelog({ instanceId, projectId, versionId, source, enabled }: VersionChangelogProps) {
  const t = useT();
  // The changelog as fetched; false once it could not be fetched (shown in the page's language).
  const [text, setText] = useState<string | false | null>(null);
  const asked = useRef(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    if (!enabled || asked.current) return;
    asked.current = true;
    contentChangelog(instanceId, projectId, versionId, source).then(
      (answer) => mounted.current && setText(typeof answer === "string" ? answer : ""),
      () => mounted.current && setText(false),
    );
  }, [enabled, instanceId, projectId, versionId, source]);

  if (text === null)
    return (
      <div className="version-changelog loading">
        <Spinner size={14} />
        <span className="text-muted">{t("changelog.loading")}</span>
      </div>
    );
  return <MarkdownView className="version-changelog">{text === false ? t("browse.changelogFailed") : text}</MarkdownView>;
}
