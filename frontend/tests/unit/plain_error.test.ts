import { describe, expect, it } from "vitest";
import { translate } from "../../src/i18n";
import { plainErrorLine } from "../../src/root/plain_error";

const t = (key: string, vars?: Record<string, unknown>) => translate(key, { vars: vars as never });
const batch = (entries: string) =>
  `the launcher process failed: Base(Download { batch: BatchResult { errors: 1, cancelled: false, failed: [${entries}] } })`;
const entry = (url: string, kind: string) => `EntryError { url: "${url}", kind: ${kind} }`;
const client = "http://127.0.0.1:41234/v1/objects/9f2c/client.jar";

describe("plainErrorLine", () => {
  it.each<[string, string, string | null | undefined, string | null]>([
    ["a 404 of the game's files", batch(entry(client, "InvalidStatus(404)")), "1.20.2", "Minecraft 1.20.2 could not be downloaded: the server answered 404"],
    [
      "a digest mismatch names the file",
      batch(entry(client, 'Sha1("expected SHA-1 0a1b, received 2c3d (\\"retry\\")")') + ", +2 more"),
      "1.20.2",
      "Minecraft 1.20.2 could not be downloaded: client.jar did not match its checksum",
    ],
    [
      "an unreachable server names its host",
      batch(entry(client, 'Transport("Failed to connect to 127.0.0.1 port 41234 after 0 ms: Couldn\'t connect to server")')),
      "1.20.2",
      "Minecraft 1.20.2 could not be downloaded: 127.0.0.1:41234 could not be reached",
    ],
    ["without a known version, the file", batch(entry("http://127.0.0.1:1/v1/packages/1.20.2.json", "InvalidStatus(503)")), null, "1.20.2.json could not be downloaded: the server answered 503"],
    [
      "a loader's batch outside the game installer is named by its file",
      "remote request failed: forge repo: Mojang(" + entry("http://127.0.0.1:9/maven/net/minecraftforge/forge/maven-metadata.xml", "InvalidStatus(404)") + ")",
      "1.20.2",
      "maven-metadata.xml could not be downloaded: the server answered 404",
    ],
    ["a request that reached nobody", "modpack error: GET http://127.0.0.1:9/v3/binary/17/jre: Couldn't connect to server", null, "Couldn't reach 127.0.0.1:9"],
    ["a request that was answered is no network failure", "modpack error: GET http://127.0.0.1:9/x: invalid JSON at 1:1", null, null],
    ["an entry failing in a way of its own", batch(entry(client, 'Io("disk full")')), "1.20.2", null],
    ["an unknown text", "instance 'a' is already running", "1.20.2", null],
  ])("%s", (_case, text, minecraftVersion, expected) => {
    expect(plainErrorLine(text, t, { minecraftVersion })).toBe(expected);
  });

  it("speaks Portuguese when the page does", () => {
    const pt = (key: string, vars?: Record<string, unknown>) => translate(key, { locale: "pt", vars: vars as never });
    expect(plainErrorLine(batch(entry(client, "InvalidStatus(404)")), pt, { minecraftVersion: "1.20.2" })).toBe(
      "Não foi possível transferir Minecraft 1.20.2: o servidor respondeu 404",
    );
  });
});
