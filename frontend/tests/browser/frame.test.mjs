// The frame around the views: the title bar's window buttons, the account menu with its dialogs
// (accounts, override confirmation, Microsoft sign-in) and the advanced layout's tab bar.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const dialog = (page, title) => page.getByRole("dialog", { name: title });
const accountButton = (page) => page.locator(".account-button");

async function openAccounts(page) {
  await accountButton(page).click();
  const accounts = dialog(page, "Accounts");
  await accounts.waitFor();
  return accounts;
}

test("the title bar's buttons send the window operations", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  const bar = page.locator("header.title-bar");
  assert.equal(await bar.getAttribute("data-vexora-drag-region"), "");
  await nextRequest(page, "plugin:window|is_maximized");

  await bar.getByRole("button", { name: "Minimize" }).click();
  await nextRequest(page, "plugin:window|minimize");

  // Maximised in any way, the window reports a resize and the middle button turns into Restore.
  const asked = (await requests(page, "plugin:window|is_maximized")).length;
  await bar.getByRole("button", { name: "Maximize" }).click();
  await nextRequest(page, "plugin:window|toggle_maximize");
  await bar.getByRole("button", { name: "Restore" }).waitFor();
  assert.ok((await requests(page, "plugin:window|is_maximized")).length > asked);
  await bar.getByRole("button", { name: "Restore" }).click();
  await bar.getByRole("button", { name: "Maximize" }).waitFor();
  assert.equal((await requests(page, "plugin:window|toggle_maximize")).length, 2);

  await bar.getByRole("button", { name: "Close" }).click();
  await nextRequest(page, "plugin:window|close");
  assert.deepEqual(problems, []);
});

test("the accounts dialog adds, chooses and removes accounts", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await hasText(accountButton(page), "Steve");
  await hasText(accountButton(page), "Manage accounts");
  const accounts = await openAccounts(page);

  const name = accounts.getByPlaceholder("Username");
  const add = accounts.getByRole("button", { name: "Add", exact: true });
  assert.equal(await add.isDisabled(), true, "Add must wait for a name");
  await name.fill("  Alex  ");
  await name.press("Enter");
  await nextRequest(page, "add_offline_account", { username: "Alex" });
  // The new account is the chosen one; the input is emptied for the next.
  await hasText(accountButton(page), "Alex");
  await page.waitForFunction(() => document.querySelector(".accounts-offline-input")?.value === "");
  const row = (username) => accounts.locator(".accounts-row").filter({ hasText: username });
  await hasText(row("Alex"), "Offline account · Active");

  // Choosing by name keeps the dialog open.
  await row("Steve").locator(".accounts-row-choose").click();
  await nextRequest(page, "select_account", { id: "acc" });
  await hasText(accountButton(page), "Steve");
  await hasText(row("Steve"), "Active");
  assert.ok(await accounts.isVisible());

  // Removing asks nothing; the button shows what is left.
  await row("Steve").hover();
  await row("Steve").getByRole("button", { name: "Sign out" }).click();
  const { args } = await nextRequest(page, "remove_account");
  assert.equal(args.id, "acc");
  await row("Steve").waitFor({ state: "detached" });
  await hasText(accountButton(page), "Alex");

  await row("Alex").hover();
  await row("Alex").getByRole("button", { name: "Sign out" }).click();
  await hasText(accounts, "No accounts yet.");
  await hasText(accountButton(page), "No account");
  await hasText(accountButton(page), "Add one to play");

  // Escape closes the dialog (after its exit animation) and the play view stays.
  await page.keyboard.press("Escape");
  await accounts.waitFor({ state: "detached" });
  assert.equal(await page.getAttribute("main", "data-view"), "play");
  assert.deepEqual(problems, []);
});

test("choosing another account than the instance's override asks first", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "override");
  await loaded(page);
  // The button shows the override account, not the store's choice.
  await hasText(accountButton(page), "Alex");
  await hasText(accountButton(page), "Set for this instance");
  const accounts = await openAccounts(page);
  const row = (username) => accounts.locator(".accounts-row").filter({ hasText: username });
  await hasText(row("Alex"), "Offline account · Set for this instance");

  // The account it already uses changes the selection without a question.
  await row("Alex").locator(".accounts-row-choose").click();
  await nextRequest(page, "select_account", { id: "acc-alex" });

  await row("Steve").locator(".accounts-row-choose").click();
  const question = dialog(page, "Change account?");
  await question.waitFor();
  await hasText(
    question,
    '"Own" is set to always use a specific account. Switching to "Steve" will turn off that override for this instance.',
  );
  await screenshot(page, "override-question");
  await question.getByRole("button", { name: "Cancel" }).click();
  await question.waitFor({ state: "detached" });
  assert.equal((await requests(page, "select_account", { id: "acc" })).length, 0);
  assert.equal((await requests(page, "update_instance")).length, 0);

  await row("Steve").locator(".accounts-row-choose").click();
  await question.getByRole("button", { name: "Switch & remove override" }).click();
  const saved = await nextRequest(page, "update_instance", { instance: { id: "own" } });
  assert.equal(saved.args.instance.account_override, null);
  assert.equal(saved.args.instance.name, "Own", "update_instance must carry the whole record");
  await nextRequest(page, "select_account", { id: "acc" });
  await question.waitFor({ state: "detached" });
  await hasText(accountButton(page), "Steve");
  await hasText(accountButton(page), "Manage accounts");
  assert.deepEqual(problems, []);
});

test("the sign-in dialog follows the sign-in from its start through the code to the new account", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  const accounts = await openAccounts(page);
  await accounts.getByRole("button", { name: "Sign in with Microsoft" }).click();
  await nextRequest(page, "start_microsoft_login");

  const signIn = dialog(page, "Sign in with Microsoft");
  await hasText(signIn, "Opening Microsoft sign-in…");
  // No Escape closing: a stray key must not hide the code.
  await page.keyboard.press("Escape");
  await emit(page, "auth://microsoft", {
    phase: "code",
    user_code: "ABCD-1234",
    verification_uri: "https://www.microsoft.com/link",
    message: "To sign in, use a web browser to open the page and enter the code.",
  });
  await hasText(signIn, "A sign-in window has opened. Finish logging in there - the launcher will pick it up automatically.");
  await hasText(signIn, "Verification code:");
  await hasText(signIn.locator(".ms-login-code-text"), /^ABCD-1234$/);
  await screenshot(page, "sign-in-code");

  const store = {
    accounts: [
      { id: "acc", username: "Steve", kind: "offline" },
      { id: "ms-1", username: "Notch", kind: "microsoft", uuid: "069a79f4-44e9-4726-a5be-fca90e38aaf5" },
    ],
    selected: "ms-1",
  };
  await emit(page, "auth://microsoft", { phase: "done", store });
  await signIn.waitFor({ state: "detached" });
  await hasText(accountButton(page), "Notch");
  await hasText(accounts.locator(".accounts-row").filter({ hasText: "Notch" }), "Microsoft · Active");
  // The new Microsoft account's session is checked.
  await nextRequest(page, "account_status", { id: "ms-1" });

  // A failure shows its text until the dialog is closed.
  await accounts.getByRole("button", { name: "Sign in with Microsoft" }).click();
  await hasText(signIn, "Opening Microsoft sign-in…");
  await emit(page, "auth://microsoft", { phase: "error", message: "The sign-in window was closed." });
  await hasText(signIn.getByRole("alert"), "The sign-in window was closed.");
  await signIn.getByRole("button", { name: "Close" }).last().click();
  await signIn.waitFor({ state: "detached" });
  assert.equal((await requests(page, "start_microsoft_login")).length, 2);
  assert.deepEqual(problems, []);
});

test("an expired session after a game opens the sign-in at once", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "running");
  await loaded(page);
  await emit(page, "launch://exited", { instance_id: "own", code: 0, error: null, needs_relogin: true, started: true });
  await hasText(page.locator(".toast"), "Your Microsoft session expired - signing you in again");
  await hasText(dialog(page, "Sign in with Microsoft"), "Opening Microsoft sign-in…");
  await nextRequest(page, "start_microsoft_login");
  // The game is no longer shown as running.
  await page.locator(".sidebar-running").waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

test("the advanced layout puts the instance views under a tab bar", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "advanced");
  await loaded(page);
  const tabs = page.locator(".instance-tab-bar");
  await tabs.waitFor();
  const labels = (await tabs.getByRole("tab").allTextContents()).map((text) => text.trim());
  assert.deepEqual(labels, ["Overview", "Content", "Worlds", "Servers", "Screenshots", "Edit instance"]);

  // The sidebar keeps only the entries of this layout, with the Instances row above them.
  // (Global Files is switched off, so its entry is folded away.)
  const entries = await page.locator(".sidebar-nav .sidebar-entry-fold:not(.folded) .sidebar-entry").allTextContents();
  assert.deepEqual(entries.map((text) => text.trim()), ["Skins", "Settings"]);
  await page.locator(".sidebar-instances-row").getByText("Instances").waitFor();
  assert.equal(await page.locator(".sidebar-brand").getAttribute("title"), "Instances");

  await screenshot(page, "advanced-layout");
  await tabs.getByRole("tab", { name: "Worlds" }).click();
  await page.waitForSelector('main[data-view="worlds"]');
  assert.equal(await tabs.getByRole("tab", { name: "Worlds" }).getAttribute("aria-selected"), "true");
  await tabs.getByRole("tab", { name: "Edit instance" }).click();
  await page.waitForSelector('main[data-view="instance-settings"]');
  await tabs.getByRole("tab", { name: "Overview" }).click();
  await page.waitForSelector('main[data-view="play"]');

  // A view that needs no instance stands alone.
  await page.locator(".sidebar-nav").getByText("Settings").click();
  await page.waitForSelector('main[data-view="settings"]');
  await tabs.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});
