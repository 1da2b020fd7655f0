// The pack page the modpack browser shows over its results: opened from a hit with its versions
// and description looked up, closed by Back or by switching to the other platform. Each opened
// page is one ticket; answers for an earlier page are dropped.
import { useRef, useState } from "react";
import * as api from "../../api";
import type { ProjectDetail } from "../../api/commands.generated";
import { failureText } from "../../api/failure_text";
import type { BrowseHit, VersionSummary } from "../../components/browse";
import type { PackPlatform } from "./pending_pack";

export interface PackPage {
  hit: BrowseHit;
  /** Absent until loaded, and after a failed lookup. */
  versions: VersionSummary[] | null;
  loadingVersions: boolean;
  body: string | null;
  url: string | null;
  error: string | null;
}

/** An empty address is none. */
function readDetail({ body, url }: ProjectDetail): { body: string | null; url: string | null } {
  return { body, url: url || null };
}

/** `detailInstanceId`: the instance through which the page's description is looked up. */
export function usePackPage(source: PackPlatform, detailInstanceId: string | null) {
  const [page, setPage] = useState<PackPage | null>(null);
  const [showVersions, setShowVersions] = useState(false);
  const [pageSource, setPageSource] = useState(source);
  const ticket = useRef(0);

  // The other platform's tab: the open page belongs to this one and closes.
  if (pageSource !== source) {
    setPageSource(source);
    if (page !== null) {
      ticket.current++;
      setPage(null);
      setShowVersions(false);
    }
  }

  const openPage = (hit: BrowseHit) => {
    const own = ++ticket.current;
    const current = () => own === ticket.current;
    setShowVersions(false);
    setPage({ hit, versions: null, loadingVersions: true, body: null, url: null, error: null });
    const change = (next: Partial<PackPage>) => {
      if (current()) setPage((shown) => (shown === null ? shown : { ...shown, ...next }));
    };
    api.modpackVersions(source, hit.project_id).then(
      (versions) => change({ versions, loadingVersions: false }),
      (failure) => change({ loadingVersions: false, error: failureText(failure) }),
    );
    if (detailInstanceId !== null)
      api.contentDetail(detailInstanceId, hit.project_id, source).then((answer) => change(readDetail(answer)), () => undefined);
  };

  const closePage = () => {
    ticket.current++;
    setPage(null);
    setShowVersions(false);
  };

  const detailOpen = page !== null && pageSource === source;
  return {
    /** The page shown, if any. */
    shown: detailOpen ? page : null,
    detailOpen,
    showVersions,
    toggleVersions: () => setShowVersions((open) => !open),
    openPage,
    closePage,
  };
}
