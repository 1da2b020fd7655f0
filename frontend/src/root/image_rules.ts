// The instance pictures that the back end's image cache keeps copies of.
import type { Instance } from "../api/types";

const webAddress = /^https?:\/\//i;
const drivePath = /^[a-z]:[\\/]/i;
const networkPath = /^\\\\/;

function isCacheable(value: string): boolean {
  if (value.startsWith("builtin:") || value.toLowerCase().startsWith("data:")) return false;
  if (webAddress.test(value) || drivePath.test(value) || networkPath.test(value)) return true;
  // An absolute path of at least two segments ("/a/b").
  return value.startsWith("/") && value.split("/").filter((segment) => segment !== "").length >= 2;
}

/** The distinct cacheable icon, banner and logo values of the instances, in first-seen order. */
export function cacheableImages(instances: readonly Instance[]): string[] {
  const values = new Set<string>();
  for (const instance of instances) {
    for (const value of [instance.icon, instance.banner, instance.logo]) {
      if (value && isCacheable(value)) values.add(value);
    }
  }
  return [...values];
}
