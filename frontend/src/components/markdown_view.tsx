// Markdown from outside (descriptions, changelogs, release notes) shown as markup. The HTML that
// such text may carry is parsed, then cleaned to the sanitiser's default schema before anything
// reaches the page: this page also holds the channel to the back end.
import { lazy, Suspense } from "react";

export interface MarkdownViewProps {
  children: string;
  className?: string;
}

const MarkdownRender = lazy(() => import("./markdown_render"));

export function MarkdownView({ children, className }: MarkdownViewProps) {
  return (
    <div className={className ? `markdown ${className}` : "markdown"}>
      <Suspense fallback={null}>
        <MarkdownRender>{typeof children === "string" ? children : ""}</MarkdownRender>
      </Suspense>
    </div>
  );
}
