// The message of the day's formatting codes: a section sign and one code character turn the
// text into runs of one colour and style each. The text itself is never read as markup.

export interface MotdRun {
  text: string;
  /** A CSS colour, or null for the default colour. */
  color: string | null;
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strikethrough: boolean;
}

const section = "\u00a7";

const palette: Readonly<Record<string, string>> = {
  "0": "#000000",
  "1": "#0000aa",
  "2": "#00aa00",
  "3": "#00aaaa",
  "4": "#aa0000",
  "5": "#aa00aa",
  "6": "#ffaa00",
  "7": "#aaaaaa",
  "8": "#555555",
  "9": "#5555ff",
  a: "#55ff55",
  b: "#55ffff",
  c: "#ff5555",
  d: "#ff55ff",
  e: "#ffff55",
  f: "#ffffff",
};

type Style = Omit<MotdRun, "text">;

const plain: Style = { color: null, bold: false, italic: false, underline: false, strikethrough: false };

const hexColour = /^[0-9a-fA-F]{6}$/;

export function formatMotd(message: string): MotdRun[] {
  // By code point, so that a character outside the basic plane counts as one.
  const chars = Array.from(message);
  const runs: MotdRun[] = [];
  let style: Style = plain;
  let collected = "";
  const emit = () => {
    if (collected !== "") runs.push({ text: collected, ...style });
    collected = "";
  };

  let index = 0;
  while (index < chars.length) {
    const char = chars[index];
    if (char !== section || index + 1 >= chars.length) {
      collected += char;
      index += 1;
      continue;
    }
    emit();
    const code = chars[index + 1].toLowerCase();
    index += 2;
    if (code in palette) {
      style = { ...plain, color: palette[code] };
    } else if (code === "#" && index + 6 <= chars.length) {
      const digits = chars.slice(index, index + 6).join("");
      // A code that names no colour still ends the styles; its text draws in the default colour.
      style = { ...plain, color: hexColour.test(digits) ? `#${digits}` : null };
      index += 6;
    } else if (code === "l") {
      style = { ...style, bold: true };
    } else if (code === "o") {
      style = { ...style, italic: true };
    } else if (code === "n") {
      style = { ...style, underline: true };
    } else if (code === "m") {
      style = { ...style, strikethrough: true };
    } else if (code === "r") {
      style = plain;
    }
    // Any other code (a short "#" form included) is dropped with its section sign.
  }
  emit();
  return runs;
}

/** The runs up to the first line feed: the row shows one line. */
export function firstMotdLine(runs: readonly MotdRun[]): MotdRun[] {
  const line: MotdRun[] = [];
  for (const run of runs) {
    const end = run.text.indexOf("\n");
    if (end < 0) {
      line.push(run);
      continue;
    }
    if (end > 0) line.push({ ...run, text: run.text.slice(0, end) });
    break;
  }
  return line;
}
