import { describe, expect, it } from "vitest";
import { defaultContentFilters, type ContentFilters } from "../../src/api/content_filters";
import {
  activeFilterCount,
  formatAge,
  formatCount,
} from "../../src/components/browse";
import { shownUpdatedWithin, updatedAfterFor, withAnyVersion } from "../../src/components/browse/filter_rules";

const day = 86_400;

describe("formatCount", () => {
  it.each([
    [0, "0", "0"],
    [999, "999", "999"],
    [1_000, "1K", "1\u00a0mil"],
    [3_449, "3.4K", "3,4\u00a0mil"],
    [1_234_567, "1.2M", "1,2\u00a0M"],
  ])("%d reads %s in English and %s in Portuguese", (count, english, portuguese) => {
    expect(formatCount(count, "en")).toBe(english);
    expect(formatCount(count, "pt")).toBe(portuguese);
  });
});

describe("formatAge", () => {
  const now = Date.parse("2024-06-30T12:00:00Z");
  // English reads in the fixed short forms; Portuguese in its own words.
  it.each([
    ["an hour ago", "2024-06-30T11:00:00Z", "today", "hoje"],
    ["a future date", "2024-07-05T00:00:00Z", "today", "hoje"],
    ["one day", "2024-06-29T11:00:00Z", "1d ago", "ontem"],
    ["five days", "2024-06-25T11:00:00Z", "5d ago", "há 5 dias"],
    ["29 days", "2024-06-01T11:00:00Z", "29d ago", "há 29 dias"],
    ["30 days", "2024-05-31T11:00:00Z", "1mo ago", "mês passado"],
    ["95 days", "2024-03-27T11:00:00Z", "3mo ago", "há 3 meses"],
    ["364 days", "2023-07-02T11:00:00Z", "12mo ago", "há 12 meses"],
    ["365 days", "2023-07-01T11:00:00Z", "1y ago", "ano passado"],
    ["two years", "2022-06-01T00:00:00Z", "2y ago", "há 2 anos"],
    ["three years", "2021-06-01T00:00:00Z", "3y ago", "há 3 anos"],
    ["an unreadable date", "last tuesday", "", ""],
    ["no date", null, "", ""],
  ])("%s", (_, date, english, portuguese) => {
    expect(formatAge(date, "en", now)).toBe(english);
    expect(formatAge(date, "pt", now)).toBe(portuguese);
    // The joke Englishes read as English; a language the formatters do not know too.
    expect(formatAge(date, "lol", now)).toBe(english);
    expect(formatAge(date, "xx-YY", now)).toBe(english);
  });
});

describe("active filter count", () => {
  const with_ = (change: Partial<ContentFilters>) => ({ ...defaultContentFilters(), ...change });
  it.each<[string, Partial<ContentFilters>, number]>([
    ["the default set", {}, 0],
    ["two categories and a sort", { categories: ["magic", "tech"], sort: "downloads" }, 3],
    ["versions and loaders count each", { gameVersions: ["1.20.1", "1.20.4"], loaders: ["fabric"] }, 3],
    [
      "every single-valued filter",
      { environment: "client", openSource: true, license: "mit", updatedAfter: 1, allowAnyVersion: true, allowAnyLoader: true },
      6,
    ],
    ["createdAfter never counts", { createdAfter: 1_700_000_000 }, 0],
  ])("%s", (_, change, count) => expect(activeFilterCount(with_(change))).toBe(count));
});

describe("Updated within", () => {
  const chosenAt = 1_700_000_000;
  const stored = updatedAfterFor("week", chosenAt);

  it("stores now minus the span, and nothing for Any time", () => {
    expect(stored).toBe(chosenAt - 7 * day);
    expect(updatedAfterFor("year", chosenAt)).toBe(chosenAt - 365 * day);
    expect(updatedAfterFor("any", chosenAt)).toBeNull();
  });

  it.each([
    ["at once", 0, "week"],
    ["a day later", 1, "week"],
    ["three days later", 3, "any"],
  ])("shows the week choice %s", (_, daysLater, shown) => {
    expect(shownUpdatedWithin(stored, chosenAt + daysLater * day)).toBe(shown);
  });

  it("keeps the filter set while showing Any time", () => {
    const filters = { ...defaultContentFilters(), updatedAfter: stored };
    expect(activeFilterCount(filters)).toBe(1);
  });

  it("recognises the longer choices", () => {
    expect(shownUpdatedWithin(updatedAfterFor("quarter", chosenAt), chosenAt)).toBe("quarter");
    expect(shownUpdatedWithin(null, chosenAt)).toBe("any");
  });
});

describe("Any version", () => {
  it("empties the chosen game versions, and switching it off does not restore them", () => {
    const chosen = { ...defaultContentFilters(), gameVersions: ["1.20.1", "1.19.2"] };
    const on = withAnyVersion(chosen, true);
    expect(on).toMatchObject({ allowAnyVersion: true, gameVersions: [] });
    expect(withAnyVersion(on, false)).toMatchObject({ allowAnyVersion: false, gameVersions: [] });
    expect(chosen.gameVersions).toEqual(["1.20.1", "1.19.2"]);
  });
});
