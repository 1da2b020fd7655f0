import { describe, expect, it } from "vitest";
import { COMMANDS } from "../../src/commands";
import { matchCommand, missingArgs, parseArgs, resolveCommandLine, tokenize, type ResolvedLine } from "../../src/commands/parse";
import type { CommandDef } from "../../src/commands/types";

function resolved(line: string): ResolvedLine {
  const answer = resolveCommandLine(line);
  if (!answer || "error" in answer) throw new Error(`did not resolve: ${line}`);
  return answer;
}

describe("tokenize", () => {
  it.each([
    ['instance launch "My Pack" --server Hub', ["instance", "launch", "My Pack", "--server", "Hub"]],
    ["instance launch 'My Pack' --server Hub", ["instance", "launch", "My Pack", "--server", "Hub"]],
    ['say "it\'s" \'a "b"\'', ["say", "it's", 'a "b"']],
    ['open "unclosed words', ["open", '"unclosed', "words"]],
    ['a""b', ['a""b']],
    ['x ""', ["x", ""]],
    ["  spaced   out\twords ", ["spaced", "out", "words"]],
  ])("%s", (text, words) => {
    expect(tokenize(text)).toEqual(words);
  });
});

describe("matching a line to a command", () => {
  it.each([
    ["/instance list", ["instance", "list"]],
    ["instance list", ["instance", "list"]],
    ["   /INSTANCE   List  ", ["instance", "list"]],
    ["Theme vizad-nord", ["theme"]],
    ["open:SETTINGS", ["open:settings"]],
  ])("%s runs %j", (line, path) => {
    expect(resolved(line).command.path).toEqual(path);
  });

  it("prefers the longest path, then the earlier command", () => {
    const command = (path: string[], summary: string): CommandDef => ({ path, summary, group: "Help", keywords: "", args: [], run: () => undefined });
    const commands = [command(["a"], "short"), command(["a", "b"], "long"), command(["a", "b"], "later")];
    expect(matchCommand(["a", "b", "c"], commands)?.command.summary).toBe("long");
    expect(matchCommand(["A", "x"], commands)).toMatchObject({ command: { summary: "short" }, rest: ["x"] });
  });

  it.each([
    ["instance", "Unknown command: instance"],
    ["/nonsense here ", "Unknown command: nonsense here"],
    ["instancelist", "Unknown command: instancelist"],
  ])("%s is unknown", (line, error) => {
    expect(resolveCommandLine(line)).toEqual({ error });
  });

  it("an empty line resolves to nothing", () => {
    expect(resolveCommandLine("  / ")).toBeNull();
    expect(resolveCommandLine("")).toBeNull();
  });

  it("the registry holds 61 commands starting with the navigation ones", () => {
    expect(COMMANDS).toHaveLength(61);
    expect(COMMANDS.slice(0, 10).every((command) => command.group === "Navigate")).toBe(true);
    expect(COMMANDS[COMMANDS.length - 1].path).toEqual(["help"]);
  });
});

describe("binding arguments", () => {
  it("binds a quoted name to the instance and the next word to the server flag", () => {
    const { args } = resolved('/instance launch "My Pack" --server Hub');
    expect(args.get("instance")).toBe("My Pack");
    expect(args.get("server")).toBe("Hub");
    expect(args.positional).toEqual(["My Pack"]);
  });

  it("gives a flag at the end of the line the empty text", () => {
    const { args } = resolved("instance launch Pack --world");
    expect(args.flags).toEqual({ world: "" });
    expect(args.get("world")).toBe("");
  });

  it("joins a rest argument from its index on, and ignores extra positional words elsewhere", () => {
    expect(resolved("settings set resolution 1920 x 1080").args.get("value")).toBe("1920 x 1080");
    expect(resolved("modpack export packwiz extra words").args.positional).toEqual(["packwiz", "extra", "words"]);
    expect(resolved("modpack export packwiz extra words").args.get("format")).toBe("packwiz");
  });

  it("an undeclared flag consumes its value word; a declared bool flag does not", () => {
    const command: CommandDef = {
      path: ["x"],
      group: "Help",
      summary: "",
      keywords: "",
      args: [
        { name: "first", type: "string", required: true, flag: false, description: "" },
        { name: "force", type: "bool", required: false, flag: true, description: "" },
      ],
      run: () => undefined,
    };
    const args = parseArgs(command, ["--force", "a", "--other", "b", "c"]);
    expect(args.flags).toEqual({ force: true, other: "b" });
    expect(args.positional).toEqual(["a", "c"]);
    expect(args.get("first")).toBe("a");
    expect(args.get("force")).toBeUndefined();
    expect(args.bool("force")).toBe(true);
    expect(args.has("force")).toBe(true);
    expect(args.has("missing")).toBe(false);
  });

  it.each([
    ["YES", true],
    ["on", true],
    ["1", true],
    ["no", false],
    ["maybe", false],
  ])("the text value %s reads as bool %s", (value, expected) => {
    const command: CommandDef = { path: ["x"], group: "Help", summary: "", keywords: "", args: [], run: () => undefined };
    expect(parseArgs(command, ["--v", value]).bool("v")).toBe(expected);
  });

  it("reads int as a finite number only", () => {
    const command: CommandDef = { path: ["x"], group: "Help", summary: "", keywords: "", args: [], run: () => undefined };
    expect(parseArgs(command, ["--n", "6144.5"]).int("n")).toBe(6144.5);
    expect(parseArgs(command, ["--n", "lots"]).int("n")).toBeUndefined();
    expect(parseArgs(command, ["--n"]).int("n")).toBeUndefined();
  });
});

describe("missing arguments", () => {
  it.each([
    ["instance launch", "Missing: <instance>"],
    ["instance set Pack", "Missing: <key> <value>"],
    ["settings set max-memory", "Missing: <value>"],
    ["content search --source curseforge", "Missing: <query>"],
    ["instance launch Pack", null],
    ["help", null],
  ])("%s", (line, text) => {
    expect(missingArgs(resolved(line))).toBe(text);
  });
});
