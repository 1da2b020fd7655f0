// What every section of the instance settings is handed.
import type { Instance } from "../../api/types";

export interface SectionHand {
  instance: Instance;
  /** Merges the change into the record and saves the whole record. */
  patch: (change: Partial<Instance>) => void;
}
