import { useState } from "react";
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  ColorPicker,
  gigabytesText,
  MemoryRangeFields,
  MemorySlider,
  NumberField,
  useDelayedClose,
} from "../../src/components/widgets";
import { LanguageProvider } from "../../src/i18n";
import { readStored, writeStored } from "../../src/storage";
import { advance, click, commitText, mount, typeText, unmountAll } from "./widgets_render";

afterEach(() => {
  unmountAll();
  localStorage.clear();
  vi.useRealTimers();
});

/** A NumberField whose value follows its own changes, as a caller's state would. */
function ControlledNumber({ start, onChange, min, max }: { start: number | null; onChange: (value: number | null) => void; min?: number; max?: number }) {
  const [value, setValue] = useState(start);
  return (
    <NumberField
      value={value}
      min={min}
      max={max}
      onChange={(next) => {
        setValue(next);
        onChange(next);
      }}
    />
  );
}

describe("NumberField", () => {
  it.each([
    ["a number below min", "0", 1],
    ["a fraction, rounded", "2.6", 3],
    ["a number above max", "120", 100],
    ["spaces around a number", " 7 ", 7],
    ["a blank field", "", null],
  ])("commits %s on leaving", (_, text, passed) => {
    const onChange = vi.fn();
    const { container } = mount(<ControlledNumber start={5} min={1} max={100} onChange={onChange} />);
    const input = container.querySelector("input")!;
    commitText(input, text);
    expect(onChange).toHaveBeenCalledWith(passed);
    expect(input.value).toBe(passed === null ? "" : String(passed));
  });

  it("restores the value for text that is no number, passing nothing", () => {
    const onChange = vi.fn();
    const { container } = mount(<ControlledNumber start={5} min={1} onChange={onChange} />);
    const input = container.querySelector("input")!;
    commitText(input, "abc");
    expect(onChange).not.toHaveBeenCalled();
    expect(input.value).toBe("5");
  });

  it("commits on Enter and steps from the pending text, then the value, then min", () => {
    const onChange = vi.fn();
    const { container, rerender } = mount(<NumberField value={null} min={4} max={10} step={3} onChange={onChange} />);
    const input = container.querySelector("input")!;
    const [increase, decrease] = container.querySelectorAll<HTMLButtonElement>(".number-field-step");
    click(increase);
    expect(onChange).toHaveBeenLastCalledWith(7);
    rerender(<NumberField value={9} min={4} max={10} step={3} onChange={onChange} />);
    click(increase);
    expect(onChange).toHaveBeenLastCalledWith(10);
    typeText(input, "6");
    click(decrease);
    expect(onChange).toHaveBeenLastCalledWith(4);
    expect(increase.tabIndex).toBe(-1);

    act(() => input.focus());
    typeText(input, "8");
    act(() => {
      input.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    });
    expect(onChange).toHaveBeenLastCalledWith(8);
  });
});

describe("memory", () => {
  it.each([
    [6144, "6"],
    [6656, "6.5"],
    [1024, "1"],
    [700, "0.7"],
    [65_536, "64"],
  ])("%i MB reads %s GB", (megabytes, text) => {
    expect(gigabytesText(megabytes)).toBe(text);
  });

  it("shows the size beside the slider's number, in the page's language", () => {
    const { container } = mount(<MemorySlider label="Max" value={6656} min={1024} max={16_384} onChange={() => undefined} />);
    expect(container.querySelector(".memory-slider-size")?.textContent).toBe("MB · 6.5 GB");
    const portuguese = mount(
      <LanguageProvider locale="pt" pseudo={false}>
        <MemorySlider label="Max" value={512} min={512} max={16_384} onChange={() => undefined} />
      </LanguageProvider>,
    );
    expect(portuguese.container.querySelector(".memory-slider-size")?.textContent).toBe("MB · 0,5 GB");
    expect([gigabytesText(6656, "pt"), gigabytesText(6144, "pt"), gigabytesText(700, "ru")]).toEqual(["6,5", "6", "0,7"]);
  });

  it("commits only a positive number, clamped, and passes every slider position", () => {
    const onChange = vi.fn();
    const { container } = mount(<MemorySlider label="Max" value={4096} min={1024} max={16_384} onChange={onChange} />);
    const [text, range] = container.querySelectorAll("input");
    commitText(text, "-5");
    expect(onChange).not.toHaveBeenCalled();
    expect(text.value).toBe("4096");
    commitText(text, "99999");
    expect(onChange).toHaveBeenLastCalledWith(16_384);
    typeText(range, "8192");
    expect(onChange).toHaveBeenLastCalledWith(8192);
  });

  function Range({ max, min, onChange }: { max: number; min: number; onChange: (max: number, min: number) => void }) {
    const [values, setValues] = useState({ max, min });
    return (
      <MemoryRangeFields
        max={values.max}
        min={values.min}
        onChange={(nextMax, nextMin) => {
          setValues({ max: nextMax, min: nextMin });
          onChange(nextMax, nextMin);
        }}
      />
    );
  }

  const highSwitch = (container: HTMLElement) => container.querySelector<HTMLButtonElement>('[role="switch"]')!;
  const sliders = (container: HTMLElement) => [...container.querySelectorAll<HTMLInputElement>('input[type="range"]')];

  it.each([
    ["a minimum at or below the cap keeps it", 20_480, 4096, [16_384, 4096]],
    ["a minimum above the cap is lowered", 20_480, 18_432, [16_384, 16_384]],
  ])("switching high memory off: %s", (_, max, min, passed) => {
    const onChange = vi.fn();
    const { container } = mount(<Range max={max} min={min} onChange={onChange} />);
    expect(highSwitch(container).getAttribute("aria-checked")).toBe("true");
    expect(sliders(container)[0].max).toBe("65536");
    click(highSwitch(container));
    expect(onChange).toHaveBeenCalledWith(...passed);
    expect(highSwitch(container).getAttribute("aria-checked")).toBe("false");
    expect(sliders(container)[0].max).toBe("16384");
  });

  it("raises the caps with the switch, and keeps the minimum within the maximum", () => {
    const onChange = vi.fn();
    const { container } = mount(<Range max={8192} min={4096} onChange={onChange} />);
    const [maxSlider, minSlider] = sliders(container);
    expect(maxSlider.max).toBe("16384");
    expect(minSlider.max).toBe("8192");
    click(highSwitch(container));
    expect(onChange).not.toHaveBeenCalled();
    expect(maxSlider.max).toBe("65536");
    typeText(maxSlider, "2048");
    expect(onChange).toHaveBeenLastCalledWith(2048, 2048);
    typeText(maxSlider, "32768");
    expect(onChange).toHaveBeenLastCalledWith(32_768, 2048);
    commitText(container.querySelectorAll<HTMLInputElement>('input[type="text"]')[1], "40000");
    expect(onChange).toHaveBeenLastCalledWith(32_768, 32_768);
  });
});

describe("ColorPicker", () => {
  const key = "lx.accent.custom";
  const hexInput = (container: HTMLElement) => container.querySelector<HTMLInputElement>(".color-hex-input")!;

  it("keeps only hex digits and applies six of them", () => {
    const onPick = vi.fn();
    const { container } = mount(<ColorPicker selected={null} active={false} onPick={onPick} storageKey={key} />);
    typeText(hexInput(container), "12zz34ab");
    expect(hexInput(container).value).toBe("1234ab");
    expect(onPick).toHaveBeenCalledWith("#1234ab");
    expect(readStored(key)).toBe("#1234ab");
    typeText(hexInput(container), "ABCDEF99");
    expect(onPick).toHaveBeenLastCalledWith("#abcdef");
  });

  it("forgets the colour when the digits are deleted, and passes null only while active", () => {
    writeStored(key, "#112233");
    const onPick = vi.fn();
    const { container, rerender } = mount(<ColorPicker selected={null} active={false} onPick={onPick} storageKey={key} />);
    expect(hexInput(container).value).toBe("112233");
    typeText(hexInput(container), "");
    expect(onPick).not.toHaveBeenCalled();
    expect(readStored(key)).toBeNull();

    rerender(<ColorPicker selected="#A0B0C0" active onPick={onPick} storageKey={key} />);
    // An active custom colour becomes the remembered one, in lower case.
    expect(readStored(key)).toBe("#a0b0c0");
    typeText(hexInput(container), "");
    expect(onPick).toHaveBeenCalledWith(null);
  });

  it("reads an unreadable remembered colour as none", () => {
    writeStored(key, "not a colour");
    const { container } = mount(<ColorPicker selected={null} active={false} onPick={() => undefined} storageKey={key} />);
    expect(hexInput(container).value).toBe("");
    expect(container.querySelector(".color-swatch")?.classList.contains("rainbow")).toBe(true);
  });
});

describe("useDelayedClose", () => {
  beforeEach(() => vi.useFakeTimers());

  function Dialog({ onClose, delay }: { onClose: () => void; delay?: number }) {
    const { closing, close } = useDelayedClose(onClose, delay);
    return (
      <button type="button" className={closing ? "closing" : ""} onClick={close}>
        close
      </button>
    );
  }

  it.each([
    ["the dialog delay", undefined, 190],
    ["the palette's delay", 140, 140],
  ])("runs the handler once, after %s, however often close is asked", (_, delay, wait) => {
    const onClose = vi.fn();
    const { container } = mount(<Dialog onClose={onClose} delay={delay} />);
    const button = container.querySelector("button")!;
    click(button);
    click(button);
    expect(button.className).toBe("closing");
    advance(wait - 1);
    expect(onClose).not.toHaveBeenCalled();
    advance(1);
    click(button);
    advance(1000);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
