// A component whose script is fetched when it is first drawn, so that the page's first load holds
// only what the first screen shows. Nothing is drawn while the script arrives.
import { lazy, Suspense, type ComponentType } from "react";

export function onFirstUse<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  const Loaded = lazy(async () => ({ default: await load() }));
  return function FirstUse(props: P) {
    return (
      <Suspense fallback={null}>
        <Loaded {...props} />
      </Suspense>
    );
  };
}
