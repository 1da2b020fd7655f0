// What a screen reader meets: axe-core (WCAG 2.1 A and AA, and its best practice) over every view
// and every dialog state, in English and in Portuguese. Any serious or critical finding fails,
// colour contrast aside (the badges keep their colours); every finding is counted by rule and
// printed. The steps reach each place through the page's own controls, found by class or by the
// language's catalogue text, so that both languages walk the same way.
import assert from "node:assert/strict";
import { after, test } from "node:test";
import { auditTour, closeAll, countsReport, tourScenario, tours, translator, view } from "./audit_tours.mjs";
import { browserSuite, loaded, nextRequest, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

// The findings per rule, summed over the places of both languages, printed once all have run.
const counts = new Map();

for (const locale of ["en", "pt"]) {
  for (const tour of tours) {
    test(`axe finds nothing serious in ${tour.scenario} (${locale})`, { timeout: testTimeout }, async (t) => {
      const { page, problems } = await open(t, tourScenario(tour, locale));
      await loaded(page);
      const found = await auditTour(page, tour, locale, counts);
      assert.deepEqual(found, []);
      // The stand-in serves no asset:// files (the skins' pictures).
      assert.deepEqual(problems.filter((problem) => !problem.includes("asset://")), []);
    });
  }
}

// Each row's controls by the names a screen reader hears, in both languages: the item's own name
// opens it, and the switch, star, delete and menu buttons say which item they act on.
const named = [
  ["mods", "sidebar.content", [
    ["switch", "mods.disableNamed", "Sodium"],
    ["button", "common.removeNamed", "Sodium 0.5 (manual)"],
    ["button", null, "Just Enough Items"],
  ]],
  ["worlds", "sidebar.worlds", [
    ["button", "ui.unstarNamed", "Hardcore <i>Run</i>"],
    ["button", "ui.starNamed", "Creative Flat"],
    ["button", "worlds.moreNamed", "New World"],
  ]],
  ["servers", "sidebar.servers", [
    ["button", null, "Friends' SMP"],
    ["button", "ui.unstarNamed", "Hypixel-like"],
    ["button", "common.removeNamed", "Old base"],
  ]],
  ["screenshots", "sidebar.screenshots", [
    ["button", "ui.unstarNamed", "2025-01-04_09.02.45.png"],
    ["button", "common.deleteNamed", "2025-01-01_00.00.01.png"],
  ]],
  ["schematics", "sidebar.schematics", [
    ["button", null, "Windmill"],
    ["button", "common.removeNamed", "my-house"],
  ]],
  ["instances", "sidebar.instances", [
    ["button", "instances.actionsNamed", "Own"],
    ["button", "instances.pinNamed", "Own"],
  ]],
];

for (const locale of ["en", "pt"]) {
  test(`row controls name the item they act on (${locale})`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await open(t, `content%2Bworlds%2Bservers%2Bscreenshots%2Bschematics${locale === "pt" ? "%2Bportuguese" : ""}`);
    await loaded(page);
    const translate = translator(locale);
    const missing = [];
    for (const [id, entry, controls] of named) {
      await view(page, translate, entry, id);
      const main = page.locator("main");
      for (const [role, key, name] of controls) {
        const label = key === null ? name : translate(key, { name });
        const found = main.getByRole(role, { name: label, exact: true });
        await found.first().waitFor({ timeout: 10_000 }).catch(() => undefined);
        if ((await found.count()) !== 1) missing.push(`${id}: ${role} "${label}" ×${await found.count()}`);
      }
    }
    assert.deepEqual(missing, []);
    assert.deepEqual(problems, []);
  });
}

test("a row's name opens it from the keyboard, and the instance card's menu works by keyboard", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content%2Bservers%2Bschematics");
  await loaded(page);
  const english = translator("en");
  const focused = () => page.evaluate(() => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent?.trim());

  // Enter on the name does what a press on the row does.
  for (const [id, entry, name, opened] of [
    ["mods", "sidebar.content", "Sodium", ".add-content"],
    ["servers", "sidebar.servers", "Hypixel-like", ".server-motd-box"],
    ["schematics", "sidebar.schematics", "Windmill", ".schematic-browser"],
  ]) {
    await view(page, english, entry, id);
    await page.locator("main").getByRole("button", { name, exact: true }).focus();
    await page.keyboard.press("Enter");
    await page.locator(`[role="dialog"] ${opened}`).first().waitFor();
    await closeAll(page);
  }

  // The card's menu button says what it opens; the menu takes the focus, the arrows move in it,
  // Escape gives the focus back, and Enter on an entry does what a click does.
  await view(page, english, "sidebar.instances", "instances");
  const menuButton = page.getByRole("button", { name: "Actions for Own", exact: true });
  assert.equal(await menuButton.getAttribute("aria-haspopup"), "menu");
  await menuButton.focus();
  await page.keyboard.press("Enter");
  await page.getByRole("menu").waitFor();
  assert.equal(await focused(), "Play");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Select");
  await page.keyboard.press("End");
  assert.equal(await focused(), "Delete");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Play");
  await page.keyboard.press("Escape");
  await page.getByRole("menu").waitFor({ state: "detached" });
  assert.equal(await focused(), "Actions for Own");
  await page.keyboard.press("Enter");
  await page.getByRole("menu").waitFor();
  await page.keyboard.press("Enter");
  await nextRequest(page, "launch", { instanceId: "own" });

  // In the compact layout the card's hover buttons come into sight for the keyboard too.
  await view(page, english, "sidebar.instances", "instances");
  await page.getByRole("button", { name: "Compact view" }).click();
  const card = page.locator('.lx-cards-compact .lx-card[data-instance-id="own"]');
  await card.locator(".lx-card-name").focus();
  await page.keyboard.press("Tab");
  assert.equal(await focused(), "Pin Own to start");
  assert.ok(await card.getByRole("button", { name: "Pin Own to start" }).isVisible());
  assert.deepEqual(problems, []);
});

test("the palette's list has a name, follows the arrows for a screen reader, and takes the focus to scroll", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await page.keyboard.press("Control+k");
  const input = page.getByRole("combobox");
  const list = page.getByRole("listbox", { name: "Commands" });
  await list.waitFor();
  assert.equal(await input.getAttribute("aria-controls"), await list.getAttribute("id"));
  const active = async () => {
    const id = await input.getAttribute("aria-activedescendant");
    return list.locator(`[role="option"][aria-selected="true"]`).evaluate((option, wanted) => option.id === wanted, id);
  };
  assert.ok(await active());
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  assert.ok(await active());
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("role")), "listbox");
  await page.keyboard.press("Escape");
  await page.locator(".palette-panel").waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

after(() => {
  console.log(countsReport("axe's findings per rule over every place of both languages", counts));
});
