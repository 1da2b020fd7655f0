import { describe, expect, it } from "vitest";
import { translate } from "../../src/i18n";
import { plainErrorLine, type PlainErrorContext } from "../../src/api/plain_error";

const t = (key: string, vars?: Record<string, unknown>) => translate(key, { vars: vars as never });
const batch = (entries: string) =>
  `the launcher process failed: Base(Download { batch: BatchResult { errors: 1, cancelled: false, failed: [${entries}] } })`;
const entry = (url: string, kind: string) => `EntryError { url: "${url}", kind: ${kind} }`;
const client = "http://127.0.0.1:41234/v1/objects/9f2c/client.jar";
const manifest = "http://127.0.0.1:41234/mc/game/version_manifest_v2.json";
const manifestFailure = (version: string, kind: string) =>
  `the launcher process failed: Base(ManifestUnavailable { version: ${version}, error: ${entry(manifest, kind)} })`;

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
    [
      "the version list that could not be reached",
      manifestFailure('Some("1.21.4")', 'Transport("Failed to connect to 127.0.0.1 port 41234 after 0 ms: Couldn\'t connect to server")'),
      "1.21.4",
      "Couldn't reach the version list at 127.0.0.1:41234; this computer may be offline",
    ],
    ["the version list for the latest release", manifestFailure("None", "InvalidStatus(503)"), null, "The version list from 127.0.0.1:41234 could not be fetched: the server answered 503"],
    [
      "a version list over its bound",
      manifestFailure('Some("1.21.4")', 'Size("the body exceeds the limit of 16777216 bytes")'),
      "1.21.4",
      "The version list from 127.0.0.1:41234 could not be fetched: the answer was too large",
    ],
    ["the version list failing in a way of its own", manifestFailure('Some("1.21.4")', 'Io("disk full")'), "1.21.4", "The version list from 127.0.0.1:41234 could not be fetched"],
    [
      "and so below a loader's layer",
      `the launcher process failed: Mojang(Base(ManifestUnavailable { version: Some("1.20.1"), error: ${entry(manifest, 'Transport("Could not resolve host: meta.example")')} }))`,
      null,
      "Couldn't reach the version list at 127.0.0.1:41234; this computer may be offline",
    ],
    ["an unknown text", "instance 'a' is already running", "1.20.2", null],
  ])("%s", (_case, text, minecraftVersion, expected) => {
    expect(plainErrorLine(text, t, { minecraftVersion })).toBe(expected);
  });

  const fabricStatus =
    'the launcher process failed: Mojang(Base(Internal { error: Status { code: 503, url: "http://127.0.0.1:41234/v2/versions/loader/1.20.1" }, origin: "fabric loader list" }))';
  it.each<[string, string, PlainErrorContext, string | null]>([
    ["a loader service's status answer names the service", fabricStatus, { loader: "fabric" }, "The Fabric service answered 503"],
    ["and Quilt's", fabricStatus.replace("503", "502"), { loader: "quilt" }, "The Quilt service answered 502"],
    ["the plain form of the same answer", "remote request failed: status 404 from http://127.0.0.1:9/v2/versions/loader/1.21.4", { loader: "fabric" }, "The Fabric service answered 404"],
    ["without a loader, the host answered", fabricStatus, {}, "127.0.0.1:41234 answered 503"],
    [
      "a pack archive that answered 404 says which file of which pack",
      "modpack error: Cool Pack 1.0.mrpack: network error: download -> 404 Not Found",
      { packName: "Cool Pack" },
      "Cool Pack 1.0.mrpack of Cool Pack could not be downloaded: the server answered 404",
    ],
    [
      "without the pack's name, the file alone",
      "modpack error: v1.mrpack: network error: download -> 503 Service Unavailable",
      {},
      "v1.mrpack could not be downloaded: the server answered 503",
    ],
    ["a pack archive that failed its hash", "modpack error: v1.mrpack: hash mismatch (corrupt download)", { packName: "P" }, "v1.mrpack of P could not be downloaded: v1.mrpack did not match its checksum"],
    [
      "a pack archive whose server was not reached",
      "modpack error: v1.zip: network error: GET http://127.0.0.1:9/files/v1.zip: Couldn't connect to server",
      { packName: "P" },
      "v1.zip of P could not be downloaded: 127.0.0.1:9 could not be reached",
    ],
    ["a pack archive failing in a way of its own stays as it is", "modpack error: v1.mrpack: network error: download -> empty response body", { packName: "P" }, null],
    [
      "a packwiz file's status names the file",
      "modpack error: network error: GET http://127.0.0.1:9/packs/p/mods/c.pw.toml -> 404 Not Found",
      { packName: "Wizard" },
      "c.pw.toml of Wizard could not be downloaded: the server answered 404",
    ],
    ["a declined sign-in", "authentication failed: Declined", {}, "The sign-in was declined"],
    ["a sign-in service's status", "authentication failed: InvalidStatus(503)", {}, "The Microsoft sign-in answered 503"],
    ["a build without the sign-in's client id", "authentication failed: Microsoft sign-in is not configured in this build (no OAuth client id)", {}, "This build has no Microsoft sign-in"],
    ["and its step's form of it", 'authentication failed: Unknown("Microsoft sign-in is not configured in this build (no OAuth client id)")', {}, "This build has no Microsoft sign-in"],
    ["a sign-in failure of no known form, in the sign-in dialog", 'authentication failed: Unknown("AADSTS70016: pending")', { signIn: true }, "The Microsoft sign-in failed"],
    ["and anywhere else", 'authentication failed: Unknown("AADSTS70016: pending")', {}, null],
    ["a failure that is not the sign-in's, in its dialog", "could not write accounts.json: disk full", { signIn: true }, null],
    ["a sign-in that reached nobody", 'authentication failed: Internal(Request("POST https://127.0.0.1:9/consumers/oauth2/v2.0/devicecode: Couldn\'t connect to server"))', {}, "Couldn't reach 127.0.0.1:9"],
    ["a Java download's status", "modpack error: Adoptium http://127.0.0.1:9/v3/assets/latest/17/hotspot -> 503 Service Unavailable", {}, "127.0.0.1:9 answered 503"],
  ])("%s", (_case, text, context, expected) => {
    expect(plainErrorLine(text, t, context)).toBe(expected);
  });

  it("speaks Portuguese when the page does", () => {
    const pt = (key: string, vars?: Record<string, unknown>) => translate(key, { locale: "pt", vars: vars as never });
    expect(plainErrorLine(batch(entry(client, "InvalidStatus(404)")), pt, { minecraftVersion: "1.20.2" })).toBe(
      "Não foi possível transferir Minecraft 1.20.2: o servidor respondeu 404",
    );
    expect(plainErrorLine(fabricStatus, pt, { loader: "fabric" })).toBe("O serviço do Fabric respondeu 503");
    expect(plainErrorLine("modpack error: v1.mrpack: network error: download -> 404 Not Found", pt, { packName: "Pack" })).toBe(
      "Não foi possível transferir v1.mrpack de Pack: o servidor respondeu 404",
    );
    expect(plainErrorLine('authentication failed: Internal(Json("expected value at 1:1"))', pt, { signIn: true })).toBe(
      "O início de sessão Microsoft falhou",
    );
  });
});
