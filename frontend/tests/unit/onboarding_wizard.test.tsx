import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LauncherSettings } from "../../src/api/types";
import { chosenGigabytes, onboardingSteps, recommendedGigabytes } from "../../src/dialogs/onboarding/onboarding_rules";
import { OnboardingWizard, type OnboardingWizardProps } from "../../src/dialogs/onboarding/onboarding_wizard";
import { button, cleanup, click, press, render, type } from "./frame_render";
import { accountOf, settingsOf } from "./records";

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the memory buttons", () => {
  it.each([
    [4096, 4],
    [8192, 8],
    [3072, null],
    [6000, 6],
    [undefined, null],
  ])("a default maximum of %j MB chooses %j", (mb, gigabytes) => {
    expect(chosenGigabytes(mb)).toBe(gigabytes);
  });

  it.each([
    [8, 4],
    [4, 2],
    [32, 8],
    [1, 2],
    [6, null],
    [undefined, 4],
  ])("a device memory of %j GB recommends %j", (memory, gigabytes) => {
    expect(recommendedGigabytes(memory)).toBe(gigabytes);
  });
});

function open(settings: Partial<LauncherSettings> = {}, overrides: Partial<OnboardingWizardProps> = {}) {
  const props: OnboardingWizardProps = {
    settings: settingsOf(settings),
    onPatch: vi.fn(),
    accounts: { accounts: [], selected: null },
    onMicrosoftLogin: vi.fn(),
    onAddOffline: vi.fn(),
    onOpenImport: vi.fn(),
    onFinish: vi.fn(),
    ...overrides,
  };
  const view = render(<OnboardingWizard {...props} />);
  return { props, view };
}

const goTo = (step: (typeof onboardingSteps)[number]) => click(button(`Go to step ${onboardingSteps.indexOf(step) + 1}`));
const text = () => document.querySelector(".onboarding")?.textContent ?? "";

describe("the onboarding wizard", () => {
  it("walks forward and back, and only finishing writes lx-onboarded", () => {
    const { props } = open();
    expect(button("Get started")).toBeTruthy();
    expect(button("Back").disabled).toBe(true);
    press("Escape");
    expect(document.querySelector(".onboarding")).not.toBeNull();
    click(button("Get started"));
    expect(text()).toContain("Display language");
    click(button("Back"));
    expect(text()).toContain("Welcome to VEXORANE");
    goTo("done");
    expect(localStorage.getItem("lx-onboarded")).toBeNull();
    click(button("Finish"));
    expect(localStorage.getItem("lx-onboarded")).toBe("1");
    expect(props.onFinish).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["an unknown theme", "Match system", "vizad-solarized"],
    ["no theme", "Match system", undefined],
    ["a listed theme", "Nord", "vizad-nord"],
  ])("shows %s in the theme select as %j", (_case, shown, theme) => {
    open({ theme });
    goTo("theme");
    expect(button("Theme").textContent).toBe(shown);
  });

  it("patches a theme with its own accent", () => {
    const { props } = open({ theme: "system" });
    goTo("theme");
    click(button("Theme"));
    click([...document.querySelectorAll('[role="option"]')].find((option) => option.textContent === "Nord")!);
    expect(props.onPatch).toHaveBeenCalledWith({ theme: "vizad-nord", accent_color: "#3b82f6" });
  });

  it("chooses no memory button for 3 GB, marks 4 GB recommended without a device memory, and patches MB", () => {
    const { props } = open({ default_max_memory_mb: 3072 });
    goTo("ram");
    const buttons = [...document.querySelectorAll<HTMLButtonElement>(".onboarding-memory button")];
    expect(buttons.map((entry) => entry.getAttribute("aria-pressed"))).toEqual(["false", "false", "false", "false"]);
    expect(buttons.map((entry) => entry.textContent)).toEqual(["2 GB", "4 GBRecommended", "6 GB", "8 GB"]);
    click(buttons[2]);
    expect(props.onPatch).toHaveBeenCalledWith({ default_max_memory_mb: 6144 });
  });

  it("adds an offline account with the trimmed name, clears the input and stays busy 600 ms", () => {
    vi.useFakeTimers();
    const { props } = open();
    goTo("signin");
    const input = document.querySelector<HTMLInputElement>('input[aria-label="Username"]')!;
    expect(button("Add").disabled).toBe(true);
    type(input, "  Steve ");
    click(button("Add"));
    expect(props.onAddOffline).toHaveBeenCalledWith("Steve");
    expect(input.value).toBe("");
    // The disabled button cannot keep the focus: it goes to what leads on.
    expect(document.activeElement).toBe(button("Next"));
    type(input, "Alex");
    expect(button("Add").disabled).toBe(true);
    act(() => vi.advanceTimersByTime(600));
    expect(button("Add").disabled).toBe(false);
  });

  it("without the build's sign-in offers the offline account first and the Microsoft one as unavailable", () => {
    const { props } = open({}, { features: { microsoft_sign_in: false, discord_presence: true } });
    goTo("signin");
    const microsoft = button("Sign in with Microsoft");
    expect(microsoft.disabled).toBe(true);
    click(microsoft);
    expect(props.onMicrosoftLogin).not.toHaveBeenCalled();
    const username = document.querySelector('input[aria-label="Username"]')!;
    // In document order the offline form comes before the Microsoft button, then the reason.
    expect(username.compareDocumentPosition(microsoft) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(microsoft.nextElementSibling?.textContent).toBe("This build has no Microsoft sign-in");
  });

  it("with the build's sign-in offers Microsoft first, enabled and without a reason", () => {
    open({}, { features: { microsoft_sign_in: true, discord_presence: true } });
    goTo("signin");
    const microsoft = button("Sign in with Microsoft");
    expect(microsoft.disabled).toBe(false);
    const username = document.querySelector('input[aria-label="Username"]')!;
    expect(microsoft.compareDocumentPosition(username) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(text()).not.toContain("This build has no Microsoft sign-in");
  });

  it("without the build's Discord id shows Rich Presence off and unavailable", () => {
    const { props } = open({ discord_rpc: true }, { features: { microsoft_sign_in: true, discord_presence: false } });
    goTo("rpc");
    const toggle = document.querySelector<HTMLButtonElement>(".onboarding [role='switch']")!;
    expect(toggle.getAttribute("aria-checked")).toBe("false");
    expect(toggle.disabled).toBe(true);
    click(toggle);
    expect(props.onPatch).not.toHaveBeenCalledWith({ discord_rpc: true });
    expect(text()).toContain("This build has no Discord Rich Presence");
  });

  it("names the Microsoft button by whether accounts exist", () => {
    open({}, { accounts: { accounts: [accountOf({ id: "1", username: "Steve", kind: "offline" })], selected: "1" } });
    goTo("signin");
    expect(text()).toContain("SteveOffline");
    expect(button("Add another Microsoft account")).toBeTruthy();
  });
});
