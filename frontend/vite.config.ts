import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";
import { bundleNotices } from "./scripts/bundle_notices";

export default defineConfig({
  // The licences of what the bundle holds, for the notices installed beside the program.
  plugins: [react(), bundleNotices()],
  // The shell serves the build from the root of its own origin.
  base: "/",
  // The skin viewer and its 3D engine are one chunk of about half a megabyte, loaded on demand.
  // Fonts are never inlined as data: addresses, which the page's policy does not admit for fonts.
  build: {
    outDir: "dist",
    assetsDir: "assets",
    emptyOutDir: true,
    chunkSizeWarningLimit: 800,
    assetsInlineLimit: (file: string) => (/\.woff2?$/.test(file) ? false : undefined),
  },
  // A development build of the shell loads the page from here instead of the embedded files.
  server: { host: "127.0.0.1", port: 3000, strictPort: true },
  test: {
    environment: "jsdom",
    include: ["tests/unit/**/*.test.{ts,tsx}"],
    // Every language's texts at hand, as a page has them once each is first shown.
    setupFiles: ["tests/unit/all_languages.ts"],
    // Generous on a loaded machine: the limits stop a hung test, they time nothing.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
