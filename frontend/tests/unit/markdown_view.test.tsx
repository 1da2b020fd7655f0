import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { MarkdownView } from "../../src/components/markdown_view";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble } from "./shell_double";

let root: Root | null = null;

/** Draws the text once the pipeline (loaded with the first text) is in place. */
async function show(markdown: string): Promise<HTMLElement> {
  const container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  await act(async () => root!.render(<MarkdownView className="extra">{markdown}</MarkdownView>));
  await vi.waitFor(() => expect(container.firstElementChild?.childElementCount).toBeGreaterThan(0));
  return container;
}

// Loaded ahead, so that its arrival never falls between a test's render and its checks.
beforeAll(() => import("../../src/components/markdown_render"));

beforeEach(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
});

afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.innerHTML = "";
  setTransport(null);
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
});

describe("the Markdown view", () => {
  it("renders GitHub Markdown in a markdown block", async () => {
    const view = await show("# Notes\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n- [x] done\n\n~~old~~");
    expect(view.firstElementChild?.className).toBe("markdown extra");
    expect(view.querySelector("h1")?.textContent).toBe("Notes");
    expect(view.querySelectorAll("td")).toHaveLength(2);
    expect(view.querySelector('input[type="checkbox"]')).not.toBeNull();
    expect(view.querySelector("del")?.textContent).toBe("old");
  });

  it("gives a javascript: link no address, and opens nothing when it is clicked", async () => {
    const shell = installShellDouble({ "plugin:opener|open_url": () => null });
    const view = await show("[run](javascript:alert(1)) and <a href=\"JavaScript:alert(2)\">raw</a>");
    const links = [...view.querySelectorAll("a")];
    expect(links).toHaveLength(2);
    for (const link of links) {
      expect(link.getAttribute("href") ?? "").toBe("");
      const click = new MouseEvent("click", { bubbles: true, cancelable: true });
      link.dispatchEvent(click);
      expect(click.defaultPrevented).toBe(true);
    }
    await new Promise((done) => setTimeout(done, 0));
    expect(shell.commands()).toEqual([]);
  });

  it("opens an https link in the system browser instead of navigating", async () => {
    const shell = installShellDouble({ "plugin:opener|open_url": () => null });
    const view = await show("See [the wiki](https://wiki.example.test/page).");
    const click = new MouseEvent("click", { bubbles: true, cancelable: true });
    view.querySelector("a")!.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(shell.argsOf("plugin:opener|open_url")).toEqual([{ url: "https://wiki.example.test/page" }]);
  });

  it("keeps harmless raw HTML and removes what could act on the page", async () => {
    const view = await show(
      [
        '<img src="https://cdn.example.test/shot.png" alt="shot" onerror="alert(1)">',
        "<details><summary>More</summary>hidden</details>",
        "<script>window.hacked = true</script>",
        "<style>body { display: none }</style>",
        '<iframe src="https://evil.example.test"></iframe>',
        '<form action="https://evil.example.test"><input name="q"></form>',
        '<base href="https://evil.example.test/">',
      ].join("\n\n"),
    );
    const image = view.querySelector("img")!;
    expect(image.getAttribute("src")).toBe("https://cdn.example.test/shot.png");
    expect(image.hasAttribute("onerror")).toBe(false);
    expect(view.querySelector("details summary")?.textContent).toBe("More");
    for (const tag of ["script", "style", "iframe", "form", "base"]) expect(view.querySelector(tag)).toBeNull();
    expect((window as { hacked?: boolean }).hacked).toBeUndefined();
  });

  it("highlights known languages and leaves an unknown one plain", async () => {
    const view = await show("```js\nconst answer = 42;\n```\n\n```nosuchlanguage\nconst answer = 42;\n```");
    const [known, unknown] = [...view.querySelectorAll("pre code")];
    expect(known.querySelector(".hljs-keyword")?.textContent).toBe("const");
    expect(unknown.children).toHaveLength(0);
    expect(unknown.textContent).toBe("const answer = 42;\n");
  });
});
