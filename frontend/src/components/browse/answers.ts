// The reading of the back end's project detail that the browsing screens share.
import type { ProjectDetail } from "../../api/commands.generated";

/** The fields of a project detail the pages read; empty texts and a null address are left out. */
export type ProjectDetailAnswer = Partial<Pick<ProjectDetail, "title" | "description" | "body" | "downloads">> & { url?: string };

export function readProjectDetail(answer: ProjectDetail): ProjectDetailAnswer {
  const text = (value: string | null) => (value ? value : undefined);
  return {
    title: text(answer.title),
    description: text(answer.description),
    body: text(answer.body),
    url: text(answer.url),
    downloads: answer.downloads,
  };
}
