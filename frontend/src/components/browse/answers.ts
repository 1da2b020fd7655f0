// Readers of the back end's project answers that the browsing screens share: anything not of
// its kind is left out, so a malformed answer shows as less, never as an error.
import type { ProjectDetail } from "../../api/commands.generated";
import type { VersionSummary } from "./types";

/** The fields of a project detail the pages read; empty texts and a null address are left out. */
export type ProjectDetailAnswer = Partial<Pick<ProjectDetail, "title" | "description" | "body" | "downloads">> & { url?: string };

export function readProjectDetail(answer: unknown): ProjectDetailAnswer {
  const record = answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
  const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : undefined);
  return {
    title: text(record.title),
    description: text(record.description),
    body: text(record.body),
    url: text(record.url),
    downloads: typeof record.downloads === "number" ? record.downloads : undefined,
  };
}

/** The entries of a version list that carry a version id. */
export const readVersionSummaries = (answer: unknown): VersionSummary[] =>
  Array.isArray(answer) ? answer.filter((entry): entry is VersionSummary => typeof entry?.version_id === "string") : [];
