// The faces the first screen sets its text in, fetched before it is drawn: drawn before they
// arrive, every text would be laid out in a fallback face (each looked up in the system's fonts),
// painted, and then laid out and painted again once they came.
const kFirstScreenFaces = ["400 1em Inter", "500 1em Inter", "600 1em Inter", "700 1em Inter", "1em minecraft"];

/** Settles when the faces are loaded or have failed; never rejects. */
export function loadFirstScreenFonts(fonts: Pick<FontFaceSet, "load"> | null = document.fonts ?? null): Promise<void> {
  if (fonts === null || typeof fonts.load !== "function") return Promise.resolve();
  return Promise.all(kFirstScreenFaces.map((face) => fonts.load(face).catch(() => []))).then(() => undefined);
}
