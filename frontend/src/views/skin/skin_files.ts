// What the editor is opened with, and reading the page's own file inputs and drops into it.
import type { SkinTexture } from "../../api/accounts";
import { baseName, pngFiles } from "./skin_names";
import type { SkinModel } from "./skin_data";

/** A new preset before it is saved. */
export interface Seed {
  name: string;
  model: SkinModel;
  capeId: string | null;
  /** The address the editor's viewer shows. */
  preview: string | null;
  texture: SkinTexture;
}

export interface ReadFile {
  bytes: Uint8Array;
  /** A `data:` address: the page's image policy admits those, not `blob:`. */
  preview: string;
}

function read<T>(file: File, how: (reader: FileReader) => void): Promise<T> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as T);
    reader.onerror = () => reject(reader.error ?? new Error(file.name));
    how(reader);
  });
}

export async function readSkinFile(file: File): Promise<ReadFile> {
  const [buffer, preview] = await Promise.all([
    read<ArrayBuffer>(file, (reader) => reader.readAsArrayBuffer(file)),
    read<string>(file, (reader) => reader.readAsDataURL(file)),
  ]);
  return { bytes: new Uint8Array(buffer), preview };
}

/** One seed per PNG file, in the files' order; other files are left out. */
export async function seedsFromFiles(files: readonly File[]): Promise<Seed[]> {
  return Promise.all(
    pngFiles(files).map(async (file) => {
      const { bytes, preview } = await readSkinFile(file);
      return { name: baseName(file.name), model: "classic" as const, capeId: null, preview, texture: { data: bytes } };
    }),
  );
}

/** The files of a file input, which is then cleared so that the same file can be chosen again. */
export function takeInputFiles(input: HTMLInputElement): File[] {
  const files = Array.from(input.files ?? []);
  input.value = "";
  return files;
}
