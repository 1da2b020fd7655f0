import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CachedImage } from "../../src/components/browse";
import { assetUrl, setTransport } from "../../src/ipc/channel";
import { installShellDouble, type Answer } from "./shell_double";
import { mount, unmountAll } from "./widgets_render";

// The image caches live for the page's life: every test uses addresses of its own.
let serial = 0;
const address = () => `https://cdn.example/icon-${++serial}.png`;

async function show(src: string, onError = vi.fn()) {
  const view = mount(<CachedImage src={src} alt="" onError={onError} />);
  await act(async () => undefined);
  return { img: () => view.container.querySelector("img"), onError, view };
}
const fire = async (img: Element | null, type: "load" | "error") => {
  await act(async () => void img?.dispatchEvent(new Event(type)));
};

afterEach(() => {
  unmountAll();
  setTransport(null);
});

describe("cached image", () => {
  it.each<[string, Answer, (src: string) => string]>([
    ["a cached file", () => "/data/image-cache/ab.png", () => assetUrl("/data/image-cache/ab.png")],
    ["a null answer", () => null, (src) => src],
    [
      "a failed call",
      () => {
        throw "cache unreadable";
      },
      (src) => src,
    ],
  ])("shows %s", async (_, answer, expected) => {
    installShellDouble({ cached_image: answer });
    const src = address();
    const { img } = await show(src);
    expect(img()?.getAttribute("src")).toBe(expected(src));
  });

  it("draws nothing while the cache is asked, then reuses its answer without asking again", async () => {
    const shell = installShellDouble({ cached_image: () => "/cache/x.png" });
    const src = address();
    const view = mount(<CachedImage src={src} alt="" />);
    expect(view.container.querySelector("img")).toBeNull();
    await act(async () => undefined);
    const second = await show(src);
    expect(second.img()?.getAttribute("src")).toBe(assetUrl("/cache/x.png"));
    expect(shell.argsOf("cached_image")).toHaveLength(1);
  });

  it("falls back to the remote address when the cached file fails, without telling the caller", async () => {
    installShellDouble({ cached_image: () => "/cache/gone.png" });
    const src = address();
    const { img, onError } = await show(src);
    await fire(img(), "error");
    expect(img()?.getAttribute("src")).toBe(src);
    expect(onError).not.toHaveBeenCalled();
    await fire(img(), "error");
    expect(onError).toHaveBeenCalledTimes(1);
  });

  it("hands a loaded remote image to the cache once per address", async () => {
    const shell = installShellDouble({ cached_image: () => null, cache_images: () => null });
    const src = address();
    const first = await show(src);
    await fire(first.img(), "load");
    const second = await show(src);
    await fire(second.img(), "load");
    await fire(first.img(), "load");
    expect(shell.argsOf("cache_images")).toEqual([{ values: [src] }]);
    // Asked on each showing and once more after the hand-over.
    expect(shell.argsOf("cached_image")).toHaveLength(3);
  });

  it("shows other addresses, and everything outside the shell, unchanged", async () => {
    const shell = installShellDouble({ cached_image: () => "/cache/never.png" });
    const local = await show("asset://localhost/%2Ficon.png");
    expect(local.img()?.getAttribute("src")).toBe("asset://localhost/%2Ficon.png");
    setTransport(null);
    const src = address();
    const outside = await show(src);
    expect(outside.img()?.getAttribute("src")).toBe(src);
    expect(shell.requests).toHaveLength(0);
  });
});
