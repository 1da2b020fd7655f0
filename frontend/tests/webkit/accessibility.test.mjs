// The accessibility audit of the browser tests in WebKitGTK, the window's engine: axe-core over
// every view and every dialog state of the tours, in English and in Portuguese; any serious or
// critical finding fails, colour contrast aside. Every finding is counted by rule and printed.
import assert from "node:assert/strict";
import { after, test } from "node:test";
import { auditTour, countsReport, tourScenario, tours } from "../browser/audit_tours.mjs";
import { loaded, testTimeout } from "../browser/harness.mjs";
import { webkitSuite } from "./harness.mjs";

const { open } = webkitSuite();

const counts = new Map();
// VEXORA_AUDIT_LOCALES ("en", "pt" or both, the default) lets CTest run each language apart.
const locales = (process.env.VEXORA_AUDIT_LOCALES ?? "en,pt").split(",");

for (const locale of locales) {
  for (const tour of tours) {
    test(`axe finds nothing serious in ${tour.scenario} (${locale}, WebKit)`, { timeout: testTimeout }, async (t) => {
      const { page, problems } = await open(t, tourScenario(tour, locale));
      await loaded(page);
      assert.deepEqual(await auditTour(page, tour, locale, counts), []);
      // The stand-in serves no asset:// files (the skins' pictures).
      assert.deepEqual((await problems()).filter((problem) => !problem.includes("asset://")), []);
    });
  }
}

after(() => {
  console.log(countsReport(`axe's findings per rule over every place in ${locales.join(" and ")} (WebKit)`, counts));
});
