// A datapack project's page and its versions, asked when the page opens; answers after it closed
// are dropped. A failed detail leaves the search hit's data; failed versions show as none.
import { useEffect, useState } from "react";
import { contentDetail, contentVersions } from "../../api/content";
import { readProjectDetail, type ProjectDetailAnswer, type VersionSummary } from "../../components/browse";

export function useDatapackProject(instanceId: string, projectId: string, source: string) {
  const [detail, setDetail] = useState<ProjectDetailAnswer | null>(null);
  const [versions, setVersions] = useState<VersionSummary[] | null>(null);
  useEffect(() => {
    let current = true;
    contentDetail(instanceId, projectId, source).then(
      (answer) => current && setDetail(readProjectDetail(answer)),
      () => undefined,
    );
    contentVersions(instanceId, projectId, "datapack", source).then(
      (answer) => current && setVersions(answer),
      () => current && setVersions([]),
    );
    return () => {
      current = false;
    };
  }, [instanceId, projectId, source]);
  return { detail, versions };
}
