// The preset dialog's texture: the one it opened with until a file from the picker replaces it,
// its bytes then sent with the save. An unreadable file leaves the texture as it was.
import { useState } from "react";
import { failureText } from "../../api/failure_text";
import { readSkinFile, takeInputFiles } from "./skin_files";

export function useTextureChoice(initialPreview: () => string | null, onError: (text: string) => void) {
  const [preview, setPreview] = useState<string | null>(initialPreview);
  const [replaced, setReplaced] = useState<Uint8Array | null>(null);

  const replace = async (input: HTMLInputElement) => {
    const [file] = takeInputFiles(input);
    if (!file) return;
    try {
      const read = await readSkinFile(file);
      setReplaced(read.bytes);
      setPreview(read.preview);
    } catch (failure) {
      onError(failureText(failure));
    }
  };
  return { preview, replaced, replace };
}
