// Files for the end-to-end test in the formats the back end reads: zip archives (mod jars, pack
// files) and the entries of the ones it writes, gzip NBT (a world's level.dat, a structure) and
// PNG pictures.
import { readFileSync } from "node:fs";
import { crc32, deflateRawSync, deflateSync, gzipSync, inflateRawSync } from "node:zlib";

/** A zip of `entries` (name to text or bytes), deflated, as one Buffer. */
export function zipOf(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const [name, content] of Object.entries(entries)) {
    const nameBytes = Buffer.from(name, "utf8");
    const data = Buffer.isBuffer(content) ? content : Buffer.from(content, "utf8");
    const packed = deflateRawSync(data);
    const sum = crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4); // version needed
    local.writeUInt16LE(0x0800, 6); // UTF-8 names
    local.writeUInt16LE(8, 8); // deflate
    local.writeUInt32LE(sum, 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(0x0800, 8);
    central.writeUInt16LE(8, 10);
    central.writeUInt32LE(sum, 16);
    central.writeUInt32LE(packed.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, packed);
    centrals.push(central, nameBytes);
    offset += local.length + nameBytes.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(entries).length, 8);
  end.writeUInt16LE(Object.keys(entries).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

/** A Fabric mod jar: a zip holding its fabric.mod.json. */
export function fabricJar({ id, name, version }) {
  const manifest = { schemaVersion: 1, id, name, version, environment: "*", depends: { fabricloader: "*" } };
  return zipOf({ "fabric.mod.json": JSON.stringify(manifest), [`${id}/Marker.class`]: Buffer.from([0xca, 0xfe, 0xba, 0xbe]) });
}

/** The entries of a zip file on disk: name to its bytes (stored or deflated entries). */
export function readZip(path) {
  const bytes = readFileSync(path);
  const end = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (end < 0) throw new Error(`${path} is not a zip file`);
  const count = bytes.readUInt16LE(end + 10);
  let at = bytes.readUInt32LE(end + 16);
  const entries = new Map();
  for (let index = 0; index < count; index += 1) {
    const method = bytes.readUInt16LE(at + 10);
    const packedSize = bytes.readUInt32LE(at + 20);
    const nameLength = bytes.readUInt16LE(at + 28);
    const extraLength = bytes.readUInt16LE(at + 30);
    const commentLength = bytes.readUInt16LE(at + 32);
    const localAt = bytes.readUInt32LE(at + 42);
    const name = bytes.toString("utf8", at + 46, at + 46 + nameLength);
    const dataAt = localAt + 30 + bytes.readUInt16LE(localAt + 26) + bytes.readUInt16LE(localAt + 28);
    const packed = bytes.subarray(dataAt, dataAt + packedSize);
    entries.set(name, method === 8 ? inflateRawSync(packed) : Buffer.from(packed));
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

// NBT: a tagged value is {tag, value}; a plain object is a compound of its entries in order.
const tags = { end: 0, byte: 1, short: 2, int: 3, long: 4, string: 8, list: 9, compound: 10 };
export const nbt = {
  byte: (value) => ({ tag: tags.byte, value }),
  short: (value) => ({ tag: tags.short, value }),
  int: (value) => ({ tag: tags.int, value }),
  /** A bigint, so that a 64-bit value keeps every digit. */
  long: (value) => ({ tag: tags.long, value: BigInt(value) }),
  string: (value) => ({ tag: tags.string, value }),
  /** `items` are tagged values of one kind, or plain objects (compounds); empty lists are of End. */
  list: (items) => ({ tag: tags.list, value: items }),
};

const tagOf = (value) => (value !== null && typeof value === "object" && "tag" in value ? value.tag : tags.compound);

function nbtString(text) {
  const bytes = Buffer.from(text, "utf8");
  const length = Buffer.alloc(2);
  length.writeUInt16BE(bytes.length);
  return [length, bytes];
}

function nbtPayload(value) {
  const tag = tagOf(value);
  const number = (size, write) => {
    const bytes = Buffer.alloc(size);
    write(bytes);
    return [bytes];
  };
  switch (tag) {
    case tags.byte:
      return number(1, (bytes) => bytes.writeInt8(value.value));
    case tags.short:
      return number(2, (bytes) => bytes.writeInt16BE(value.value));
    case tags.int:
      return number(4, (bytes) => bytes.writeInt32BE(value.value));
    case tags.long:
      return number(8, (bytes) => bytes.writeBigInt64BE(value.value));
    case tags.string:
      return nbtString(value.value);
    case tags.list: {
      const items = value.value;
      const head = Buffer.alloc(5);
      head.writeUInt8(items.length === 0 ? tags.end : tagOf(items[0]));
      head.writeInt32BE(items.length, 1);
      return [head, ...items.flatMap(nbtPayload)];
    }
    default:
      return [...Object.entries(value).flatMap(([name, entry]) => nbtEntry(name, entry)), Buffer.from([tags.end])];
  }
}

const nbtEntry = (name, value) => [Buffer.from([tagOf(value)]), ...nbtString(name), ...nbtPayload(value)];

/** A gzip NBT file whose unnamed root compound holds `root`'s entries. */
export const gzipNbt = (root) => gzipSync(Buffer.concat(nbtEntry("", root)));

/** A world's level.dat as the game writes its Data: name, mode, difficulty, version and seed (text or bigint). */
export function levelDat({ name, seed, version = "1.20.1", gameType = 0, difficulty = 2, lastPlayed = Date.now() }) {
  return gzipNbt({
    Data: {
      LevelName: nbt.string(name),
      LastPlayed: nbt.long(lastPlayed),
      GameType: nbt.int(gameType),
      hardcore: nbt.byte(0),
      Difficulty: nbt.byte(difficulty),
      DataVersion: nbt.int(3465),
      Version: { Id: nbt.int(3465), Name: nbt.string(version), Snapshot: nbt.byte(0) },
      WorldGenSettings: { seed: nbt.long(seed), generate_features: nbt.byte(1) },
    },
  });
}

/** A structure file of `width`×1×1 blocks: a row of stone with a log at its end. */
export function structureNbt(width = 3) {
  const blocks = Array.from({ length: width }, (_, x) => ({
    pos: nbt.list([nbt.int(x), nbt.int(0), nbt.int(0)]),
    state: nbt.int(x === width - 1 ? 1 : 0),
  }));
  return gzipNbt({
    DataVersion: nbt.int(3465),
    size: nbt.list([nbt.int(width), nbt.int(1), nbt.int(1)]),
    palette: nbt.list([
      { Name: nbt.string("minecraft:stone") },
      { Name: nbt.string("minecraft:oak_log"), Properties: { axis: nbt.string("x") } },
    ]),
    blocks: nbt.list(blocks),
    entities: nbt.list([]),
  });
}

/** An 8-bit RGB PNG of `width`×`height` with a gradient, so that scaling it has work to do. */
export function pngOf(width, height) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length);
    head.write(type, 4, "latin1");
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.writeUInt8(8, 8); // bit depth
  header.writeUInt8(2, 9); // RGB
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y += 1) {
    const at = y * (width * 3 + 1);
    for (let x = 0; x < width; x += 1) {
      rows[at + 1 + x * 3] = (x * 255) / width;
      rows[at + 2 + x * 3] = (y * 255) / height;
      rows[at + 3 + x * 3] = 128;
    }
  }
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

/** Width and height of a JPEG file, from its first start-of-frame segment. */
export function jpegSize(bytes) {
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) throw new Error("not a JPEG file");
  let at = 2;
  while (at + 9 < bytes.length) {
    if (bytes[at] !== 0xff) throw new Error(`no JPEG marker at ${at}`);
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    // SOF0 to SOF15, without DHT (c4), JPG (c8) and DAC (cc).
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) {
      return { height: bytes.readUInt16BE(at + 5), width: bytes.readUInt16BE(at + 7) };
    }
    at += 2 + length;
  }
  throw new Error("no JPEG frame header");
}
