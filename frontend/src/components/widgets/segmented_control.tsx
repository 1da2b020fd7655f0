// A row of choices with a highlight that slides behind the current one. The highlight is
// measured only when the value or the control's size changes.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";

export interface SegmentOption<T extends string> {
  id: T;
  label: ReactNode;
  icon?: ReactNode;
  title?: string;
}

export interface SegmentedControlProps<T extends string> {
  value: T;
  onChange: (id: T) => void;
  options: readonly SegmentOption<T>[];
  size?: "md" | "sm";
}

interface Highlight {
  left: number;
  width: number;
}

export function SegmentedControl<T extends string>({ value, onChange, options, size = "md" }: SegmentedControlProps<T>) {
  const row = useRef<HTMLDivElement | null>(null);
  const [highlight, setHighlight] = useState<Highlight | null>(null);
  // The first placement is shown where it is; the slide starts from the next frame on.
  const [sliding, setSliding] = useState(false);

  // The options' ids, not the array: callers often pass a new array with every render.
  const optionIds = options.map((option) => option.id).join("\n");
  useLayoutEffect(() => {
    const element = row.current;
    if (!element) return;
    const measure = () => {
      const button = element.querySelector<HTMLElement>('[aria-pressed="true"]');
      setHighlight(button ? { left: button.offsetLeft, width: button.offsetWidth } : null);
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [value, optionIds]);

  useLayoutEffect(() => {
    if (highlight === null || sliding) return;
    const frame = requestAnimationFrame(() => setSliding(true));
    return () => cancelAnimationFrame(frame);
  }, [highlight, sliding]);

  const boxStyle: CSSProperties | undefined = highlight
    ? { transform: `translateX(${highlight.left}px)`, width: highlight.width }
    : undefined;
  return (
    <div ref={row} className={`segmented segmented-${size}`} role="group">
      {highlight && <span className={sliding ? "segmented-box sliding" : "segmented-box"} style={boxStyle} aria-hidden="true" />}
      {options.map((option) => (
        <button
          key={option.id}
          type="button"
          className={option.id === value ? "segmented-option active" : "segmented-option"}
          aria-pressed={option.id === value}
          title={option.title}
          aria-label={option.title}
          onClick={() => onChange(option.id)}
        >
          {option.icon}
          {option.label !== undefined && option.label !== "" && <span>{option.label}</span>}
        </button>
      ))}
    </div>
  );
}
