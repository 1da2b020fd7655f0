#!/usr/bin/env node
// Draws the nine default characters as 64 x 64 palette PNGs in the game's skin layout, each in
// its own colours, and writes them with the skin list into public/skins/. The game's own
// textures are not ours to ship; these are the project's. Run: node scripts/default_skins.mjs
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "public", "skins");
const outDir = root;

// Colours by role: skin, hair, eyes, shirt, trim (collar and cuffs), pants, shoes.
const characters = [
  { name: "Steve", model: "classic", skin: "#b98a6a", hair: "#3b2a1a", eyes: "#4a5fc1", shirt: "#2aa3a3", trim: "#1f7f7f", pants: "#3a3f9a", shoes: "#4b4b4b" },
  { name: "Alex", model: "slim", skin: "#f1c8a0", hair: "#e07b28", eyes: "#2f8f3f", shirt: "#6aa84f", trim: "#4e7d3a", pants: "#7a5230", shoes: "#3d2b1f" },
  { name: "Ari", model: "slim", skin: "#e8b48e", hair: "#c9a227", eyes: "#6b3fa0", shirt: "#d94f70", trim: "#a8354f", pants: "#2f4858", shoes: "#f2f2f2" },
  { name: "Kai", model: "slim", skin: "#c68e63", hair: "#1c1c1c", eyes: "#2b6cb0", shirt: "#f0a202", trim: "#b87800", pants: "#264653", shoes: "#5c3d2e" },
  { name: "Efe", model: "slim", skin: "#7a4b2e", hair: "#111111", eyes: "#5a3a1a", shirt: "#e76f51", trim: "#b3523b", pants: "#2a9d8f", shoes: "#1d1d1d" },
  { name: "Makena", model: "slim", skin: "#5e3a22", hair: "#2b1a10", eyes: "#3c2414", shirt: "#8e44ad", trim: "#6c3483", pants: "#f4d35e", shoes: "#4a2c17" },
  { name: "Noor", model: "classic", skin: "#d9a77c", hair: "#2e1f14", eyes: "#1e7a5c", shirt: "#3d5a80", trim: "#293d58", pants: "#98c1d9", shoes: "#5b3a29" },
  { name: "Sunny", model: "slim", skin: "#f3d1b5", hair: "#f6e27f", eyes: "#3a86ff", shirt: "#ffb703", trim: "#fb8500", pants: "#219ebc", shoes: "#023047" },
  { name: "Zuri", model: "slim", skin: "#8d5a3b", hair: "#4a2511", eyes: "#2d1606", shirt: "#06d6a0", trim: "#04a077", pants: "#ef476f", shoes: "#26262b" },
];

const roles = ["skin", "hair", "eyes", "shirt", "trim", "pants", "shoes"];
const white = 8; // palette index of the eye whites; 0 is transparent
const eyeWhite = "#f4f4f4";

function hexRgb(hex) {
  const value = Number.parseInt(hex.slice(1), 16);
  return [(value >> 16) & 255, (value >> 8) & 255, value & 255];
}

function drawSkin(character) {
  const size = 64;
  const pixels = new Uint8Array(size * size); // all transparent: the overlay layer stays empty
  const index = (role) => roles.indexOf(role) + 1;
  const fill = (x, y, w, h, role) => {
    for (let row = y; row < y + h; row++) pixels.fill(typeof role === "number" ? role : index(role), row * size + x, row * size + x + w);
  };
  const dot = (x, y, role) => fill(x, y, 1, 1, role);

  // Head (8 x 8 x 8 at 0,0): hair on top and back, skin elsewhere with a fringe, eyes and a mouth.
  fill(8, 0, 8, 8, "hair");
  fill(16, 0, 8, 8, "skin");
  fill(0, 8, 32, 8, "skin");
  fill(24, 8, 8, 8, "hair");
  for (const x of [0, 8, 16]) fill(x, 8, 8, 2, "hair");
  fill(0, 10, 3, 3, "hair");
  fill(21, 10, 3, 3, "hair");
  dot(9, 12, white); dot(10, 12, "eyes"); dot(13, 12, "eyes"); dot(14, 12, white);
  fill(11, 14, 2, 1, "trim");

  // Body (8 x 12 x 4 at 16,16): shirt with a collar.
  fill(20, 16, 16, 4, "shirt");
  fill(16, 20, 24, 12, "shirt");
  fill(22, 20, 4, 1, "trim");

  // Legs (at 0,16 and 16,48): pants, then shoes for the lowest three rows.
  for (const [x, y] of [[0, 16], [16, 48]]) {
    fill(x + 4, y, 8, 4, "pants");
    fill(x, y + 4, 16, 9, "pants");
    fill(x, y + 13, 16, 3, "shoes");
    fill(x + 8, y, 4, 4, "shoes");
  }

  // Arms (at 40,16 and 32,48): sleeves, a cuff, then hands; slim arms are three pixels wide.
  const arm = character.model === "slim" ? 3 : 4;
  for (const [x, y] of [[40, 16], [32, 48]]) {
    fill(x + 4, y, arm, 4, "shirt");
    fill(x + 4 + arm, y, arm, 4, "skin");
    const around = 4 + arm + 4 + arm;
    fill(x, y + 4, around, 6, "shirt");
    fill(x, y + 10, around, 1, "trim");
    fill(x, y + 11, around, 5, "skin");
  }
  return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const out = Buffer.alloc(8 + data.length + 4);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), 8 + data.length);
  return out;
}

function palettePng(pixels, palette, size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bit depth
  header[9] = 3; // palette colour
  const rows = Buffer.alloc(size * (size + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size + 1)] = 0; // filter: none
    Buffer.from(pixels.subarray(y * size, (y + 1) * size)).copy(rows, y * (size + 1) + 1);
  }
  const alpha = Buffer.from(palette.map((_, i) => (i === 0 ? 0 : 255)));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("PLTE", Buffer.from(palette.flat())),
    chunk("tRNS", alpha),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

mkdirSync(outDir, { recursive: true });
const entries = [];
for (const character of characters) {
  const palette = [[0, 0, 0], ...roles.map((role) => hexRgb(character[role])), hexRgb(eyeWhite)];
  const file = `${character.name.toLowerCase()}.png`;
  writeFileSync(join(outDir, file), palettePng(drawSkin(character), palette, 64));
  entries.push({ name: character.name, texture: `/skins/${file}`, model: character.model });
}
const list = { sections: [{ header: "Default skins", skins: entries }] };
writeFileSync(join(root, "blueprints.json"), `${JSON.stringify(list, null, 2)}\n`);
console.log(`wrote ${entries.length} skins to ${outDir}`);
