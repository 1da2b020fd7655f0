// A schematic's detail, asked again for each schematic; an answer that comes after the page was
// left is dropped, and a failure's text goes to the error box as well.
import { useEffect, useState } from "react";
import { failureText } from "../../../api/failure_text";
import { schematicDetail } from "../../../api/schematics";
import type { SchematicDetail as Detail, SchematicHit } from "./browser_types";

export type LoadedDetail = { state: "loading" } | { state: "loaded"; detail: Detail } | { state: "failed"; message: string };

export function useSchematicDetail(hit: SchematicHit, setError: (text: string) => void): LoadedDetail {
  const [loaded, setLoaded] = useState<LoadedDetail>({ state: "loading" });
  useEffect(() => {
    // Left before the answer came: it is dropped.
    let current = true;
    setLoaded({ state: "loading" });
    schematicDetail(hit.source, hit.project_id).then(
      (answer) => current && setLoaded({ state: "loaded", detail: (answer ?? {}) as Detail }),
      (failure: unknown) => {
        if (!current) return;
        setLoaded({ state: "failed", message: failureText(failure) });
        setError(failureText(failure));
      },
    );
    return () => {
      current = false;
    };
  }, [hit.source, hit.project_id]);
  return loaded;
}
