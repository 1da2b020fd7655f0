// The languages a page fetches on first use, fetched before each test file runs.
import { availableLanguages, loadLocale } from "../../src/i18n";

await Promise.all(availableLanguages.map((entry) => loadLocale(entry.id)));
