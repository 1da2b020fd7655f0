// A project's page in the add-content browser: its detail and its versions, asked again for
// another project, type or filter set; answers for a page no longer shown are dropped. A failed
// detail is told in the error box; the versions are an optional part of the page.
import { useEffect, useRef, useState } from "react";
import { contentDetail, contentVersions } from "../../../api/content";
import type { ContentFilters } from "../../../api/content_filters";
import { failureText } from "../../../api/failure_text";
import { readProjectDetail, type BrowseHit, type ProjectDetailAnswer, type VersionSummary } from "../../../components/browse";
import type { ProjectType } from "./installed_maps";

export interface ProjectPageInput {
  instanceId: string;
  hit: BrowseHit;
  projectType: ProjectType;
  filters: ContentFilters;
  /** Changes with the filters; a new value loads the page again. */
  filterKey: string;
  setError: (text: string) => void;
}

export function useProjectPage({ instanceId, hit, projectType, filters, filterKey, setError }: ProjectPageInput) {
  const [detail, setDetail] = useState<ProjectDetailAnswer | null>(null);
  const [versions, setVersions] = useState<VersionSummary[] | null>(null);
  const [detailFailed, setDetailFailed] = useState(false);

  const { project_id: projectId, source } = hit;
  // The filters as of the latest render: the load below runs again only when their key changes.
  const filtersRef = useRef(filters);
  filtersRef.current = filters;
  useEffect(() => {
    let current = true;
    setDetail(null);
    setVersions(null);
    setDetailFailed(false);
    contentDetail(instanceId, projectId, source)
      .then((answer) => {
        if (current) setDetail(readProjectDetail(answer));
      })
      .catch((failure: unknown) => {
        if (!current) return;
        setDetailFailed(true);
        setError(failureText(failure));
      });
    contentVersions(instanceId, projectId, projectType, source, filtersRef.current)
      .then((answer) => {
        if (current) setVersions(answer);
      })
      // The list keeps waiting: versions are an optional part of the page.
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [instanceId, projectId, source, projectType, filterKey]);
  return { detail, versions, detailFailed };
}
