// Readers of the back end's project answers that the browsing screens share: anything not of
// its kind is left out, so a malformed answer shows as less, never as an error.
import type { ProjectDetail } from "../../api/commands.generated";
import type { VersionSummary } from "./types";

/** The fields of a project detail the pages read; empty texts and a null address are left out. */
export type ProjectDetailAnswer = Partial<Pick<ProjectDetail, "title" | "description" | "body" | "downloads">> & { url?: string };

export function readProjectDetail(answer: ProjectDetail | null): ProjectDetailAnswer {
  const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : undefined);
  return {
    title: text(answer?.title),
    description: text(answer?.description),
    body: text(answer?.body),
    url: text(answer?.url),
    downloads: typeof answer?.downloads === "number" ? answer.downloads : undefined,
  };
}

/** The entries of a version list that carry a version id. */
export const readVersionSummaries = (answer: unknown): VersionSummary[] =>
  Array.isArray(answer) ? answer.filter((entry): entry is VersionSummary => typeof entry?.version_id === "string") : [];
