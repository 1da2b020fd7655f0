// The shared pack's settings and the form rules on them: an emptied field stores null, Java
// arguments are one per line, and news is either an address or written in place.
import type { SharedNews, SharePackParams } from "../../api/commands.generated";

// The settings as read and edited.
export type { SharedNews, SharePackParams };

export const emptyParams: SharePackParams = {
  author: null,
  description: null,
  min_memory_mb: null,
  max_memory_mb: null,
  jvm_args: [],
  news_url: null,
  playercount_url: null,
  news: null,
};

export type TextParam = "author" | "description" | "news_url" | "playercount_url";

/** A text field's value as typed; empty is null. */
export function withText(params: SharePackParams, field: TextParam, typed: string): SharePackParams {
  return { ...params, [field]: typed === "" ? null : typed };
}

export function withMemory(params: SharePackParams, field: "min_memory_mb" | "max_memory_mb", value: number | null): SharePackParams {
  return { ...params, [field]: value };
}

export function jvmArgsOf(lines: string): string[] {
  return lines
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");
}

export function withJvmLines(params: SharePackParams, lines: string): SharePackParams {
  return { ...params, jvm_args: jvmArgsOf(lines) };
}

export const writeNews = (params: SharePackParams): SharePackParams => ({ ...params, news: { title: "", body: "" }, news_url: null });

export const newsByAddress = (params: SharePackParams): SharePackParams => ({ ...params, news: null });

export function withNews(params: SharePackParams, change: Partial<SharedNews>): SharePackParams {
  return { ...params, news: { ...(params.news ?? { title: "", body: "" }), ...change } };
}

export const paramsChanged = (params: SharePackParams, saved: SharePackParams) => JSON.stringify(params) !== JSON.stringify(saved);
