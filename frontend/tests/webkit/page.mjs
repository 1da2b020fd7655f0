// The part of Playwright's page that the shared walks and tours use, over a WebDriver session:
// real key and pointer actions, and locators (CSS, role and name, title, text) looked up afresh
// in the page on every try, strict like Playwright's, with the same waits for an element to be
// visible, stable and the one under the pointer before a click.
import { elementKey, keyValue } from "./webdriver.mjs";

/** How long a call waits for its condition before it fails. */
const kTimeout = 90_000;
/** How many times a click that its element did not hear is made. */
const kClickTries = 3;
/** How long one script polls in the page before it answers "not yet" (under WebDriver's limit). */
const kPollSlice = 3000;

/**
 * The in-page half: the lookup of a locator's steps, Playwright's notion of visible, and an
 * element's role and accessible name after ARIA and accname (what getByRole matches). Shipped as
 * source and kept on the window once made.
 */
function pageLibrary() {
  const normalize = (text) => text.replace(/\u200b/g, "").trim().replace(/\s+/g, " ");
  const matches = (text, spec) => {
    const value = normalize(text);
    if (spec.regex !== undefined) return new RegExp(spec.regex, spec.flags).test(value);
    const wanted = normalize(spec.text);
    return spec.exact ? value === wanted : value.toLowerCase().includes(wanted.toLowerCase());
  };
  const skippedForText = new Set(["SCRIPT", "STYLE", "NOSCRIPT", "TEMPLATE", "HEAD"]);
  const elementText = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.nodeValue;
    if (node.nodeType !== Node.ELEMENT_NODE && node.nodeType !== Node.DOCUMENT_NODE) return "";
    if (skippedForText.has(node.nodeName)) return "";
    let text = "";
    for (const child of node.childNodes) text += elementText(child);
    return text;
  };

  const styleVisible = (element) => {
    if (typeof element.checkVisibility === "function" && !element.checkVisibility()) return false;
    return getComputedStyle(element).visibility === "visible";
  };
  const visible = (element) => {
    const style = getComputedStyle(element);
    if (style.display === "contents") return [...element.children].some(visible);
    if (!styleVisible(element)) return false;
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  };
  const hiddenForAria = (element) => {
    if (skippedForText.has(element.nodeName)) return true;
    if (getComputedStyle(element).display !== "contents" && !styleVisible(element)) return true;
    for (let at = element; at; at = at.parentElement) {
      if (at.getAttribute("aria-hidden") === "true") return true;
      if (getComputedStyle(at).display === "none") return true;
    }
    return false;
  };

  const textInputs = new Set(["", "text", "email", "tel", "url", "password"]);
  const roleOf = (element) => {
    const explicit = (element.getAttribute("role") ?? "").trim().split(/\s+/)[0];
    if (explicit) return explicit === "none" ? "presentation" : explicit;
    const tag = element.localName;
    const type = (element.getAttribute("type") ?? "").toLowerCase();
    switch (tag) {
      case "button":
        return "button";
      case "a":
      case "area":
        return element.hasAttribute("href") ? "link" : null;
      case "input":
        if (["button", "submit", "reset", "image"].includes(type)) return "button";
        if (type === "checkbox") return "checkbox";
        if (type === "radio") return "radio";
        if (type === "range") return "slider";
        if (type === "number") return "spinbutton";
        if (type === "hidden") return null;
        if (element.hasAttribute("list")) return "combobox";
        if (type === "search") return "searchbox";
        return textInputs.has(type) ? "textbox" : null;
      case "textarea":
        return "textbox";
      case "select":
        return element.multiple || element.size > 1 ? "listbox" : "combobox";
      case "option":
        return "option";
      case "dialog":
        return "dialog";
      case "ul":
      case "ol":
      case "menu":
        return "list";
      case "li":
        return "listitem";
      case "h1":
      case "h2":
      case "h3":
      case "h4":
      case "h5":
      case "h6":
        return "heading";
      case "img":
        return element.getAttribute("alt") === "" ? "presentation" : "img";
      case "nav":
        return "navigation";
      case "main":
        return "main";
      case "progress":
        return "progressbar";
      case "hr":
        return "separator";
      case "fieldset":
        return "group";
      case "table":
        return "table";
      case "article":
        return "article";
      default:
        return null;
    }
  };
  // Roles whose name comes from their content (ARIA 1.2).
  const nameFromContent = new Set([
    "button", "cell", "checkbox", "columnheader", "gridcell", "heading", "link", "menuitem", "menuitemcheckbox",
    "menuitemradio", "option", "radio", "row", "rowheader", "switch", "tab", "tooltip", "treeitem",
  ]);

  const contentName = (element, context) => {
    let text = "";
    for (const child of element.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) {
        text += child.nodeValue;
        continue;
      }
      if (child.nodeType !== Node.ELEMENT_NODE) continue;
      if (!context.referenced && hiddenForAria(child)) continue;
      const part = nameOf(child, { ...context, descendant: true });
      text += getComputedStyle(child).display === "inline" ? part : ` ${part} `;
    }
    return text;
  };
  const labelsName = (element, context) =>
    [...(element.labels ?? [])].map((label) => contentName(label, { ...context, descendant: true })).join(" ");
  function nameOf(element, context = {}) {
    const labelledBy = (element.getAttribute("aria-labelledby") ?? "").trim();
    if (labelledBy && !context.referenced) {
      const parts = labelledBy
        .split(/\s+/)
        .map((id) => document.getElementById(id))
        .filter(Boolean)
        .map((target) => nameOf(target, { referenced: true, descendant: true }));
      if (normalize(parts.join(" "))) return parts.join(" ");
    }
    const label = element.getAttribute("aria-label") ?? "";
    if (label.trim()) return label;
    const tag = element.localName;
    const type = (element.getAttribute("type") ?? "").toLowerCase();
    if (tag === "input" && ["button", "submit", "reset"].includes(type)) return element.value || { submit: "Submit", reset: "Reset" }[type] || "";
    if (tag === "input" && type === "image") return element.getAttribute("alt") ?? "";
    if (context.descendant && (tag === "input" || tag === "textarea")) return element.value ?? "";
    if (tag === "input" || tag === "textarea" || tag === "select") {
      const labels = labelsName(element, context);
      if (normalize(labels)) return labels;
      return element.getAttribute("title") || element.getAttribute("placeholder") || "";
    }
    if (tag === "img") return element.getAttribute("alt") || element.getAttribute("title") || "";
    if (tag === "svg") {
      const title = [...element.children].find((child) => child.localName === "title");
      if (title) return title.textContent;
    }
    if (context.descendant || nameFromContent.has(roleOf(element))) {
      const content = contentName(element, context);
      if (normalize(content)) return content;
    }
    return element.getAttribute("title") ?? "";
  }

  const inOrder = (elements) => {
    const unique = [...new Set(elements)];
    return unique.sort((a, b) => (a === b ? 0 : a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
  };
  const below = (roots) => roots.flatMap((root) => [...root.querySelectorAll("*")]);
  const filtered = (elements, step) =>
    elements.filter(
      (element) =>
        (step.hasText === undefined || matches(elementText(element), step.hasText)) &&
        (step.has === undefined || resolve(step.has, [element]).length > 0),
    );
  function apply(step, roots) {
    switch (step.kind) {
      case "css":
        return filtered(inOrder(roots.flatMap((root) => [...root.querySelectorAll(step.css)])), step);
      case "role":
        return inOrder(
          below(roots).filter(
            (element) => roleOf(element) === step.role && !hiddenForAria(element) && (step.name === undefined || matches(nameOf(element), step.name)),
          ),
        );
      case "title":
        return inOrder(below(roots).filter((element) => element.hasAttribute("title") && matches(element.getAttribute("title"), step.title)));
      case "filter":
        return filtered(roots, step);
      case "nth": {
        const element = roots.at(step.index);
        return element ? [element] : [];
      }
      default:
        throw new Error(`unknown locator step ${step.kind}`);
    }
  }
  function resolve(steps, roots = [document]) {
    let found = roots;
    for (const step of steps) found = apply(step, found);
    return found;
  }

  const disabled = (element) =>
    element.disabled === true || element.closest("fieldset[disabled]") !== null || element.getAttribute("aria-disabled") === "true";
  const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
  /**
   * Playwright's checks before a pointer action: one element, visible, enabled, at rest over two
   * frames, scrolled into sight and the one the pointer hits at its centre. Answers the point,
   * or why not yet.
   */
  async function pointTo(steps, { enabled }) {
    const found = resolve(steps);
    if (found.length > 1) return { strict: found.length };
    const [element] = found;
    if (!element) return { wait: "no element" };
    if (!visible(element)) return { wait: "not visible" };
    if (enabled && disabled(element)) return { wait: "disabled" };
    element.scrollIntoView({ block: "nearest", inline: "nearest" });
    const before = element.getBoundingClientRect();
    await frame();
    const box = element.getBoundingClientRect();
    if (box.x !== before.x || box.y !== before.y || box.width !== before.width || box.height !== before.height) return { wait: "moving" };
    const x = Math.min(Math.max(Math.floor(box.x + box.width / 2), 0), innerWidth - 1);
    const y = Math.min(Math.max(Math.floor(box.y + box.height / 2), 0), innerHeight - 1);
    const hit = document.elementFromPoint(x, y);
    if (hit === null || !(element === hit || element.contains(hit) || [...(element.labels ?? [])].some((label) => label.contains(hit)))) {
      return { wait: `covered by ${hit?.outerHTML.slice(0, 120) ?? "nothing"}` };
    }
    return { point: { x, y } };
  }

  /** Polls `test` (an answer with `wait` means not yet) for up to `slice` milliseconds. */
  async function poll(test, slice) {
    const until = performance.now() + slice;
    let last;
    for (;;) {
      last = await test();
      if (last.wait === undefined) return last;
      if (performance.now() > until) return last;
      await new Promise((done) => setTimeout(done, 20));
    }
  }

  /** Puts the elements back in place of `pack`'s marks. */
  function unpack(value, elements) {
    if (Array.isArray(value)) return value.map((item) => unpack(item, elements));
    if (value !== null && typeof value === "object") {
      if (typeof value.__wkElement === "number") return elements[value.__wkElement];
      return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, unpack(item, elements)]));
    }
    return value;
  }

  return { resolve, visible, pointTo, poll, unpack };
}

const library = `const lib = (window.__wkLocate ??= (${pageLibrary})());`;

/** A text or regular expression of Playwright's options in the form the page reads. */
function textSpec(value, exact = false) {
  if (value instanceof RegExp) return { regex: value.source, flags: value.flags };
  return { text: String(value), exact };
}

function cssStep(css, { hasText, has } = {}) {
  // Playwright's own `:has-text("…")` at the end of a selector.
  const pseudo = /^(.*):has-text\((["'])(.*)\2\)$/.exec(css);
  const step = { kind: "css", css: pseudo ? pseudo[1] : css };
  if (pseudo) step.hasText = textSpec(pseudo[3]);
  if (hasText !== undefined) {
    if (step.hasText) throw new Error(`both :has-text and hasText in ${css}`);
    step.hasText = textSpec(hasText);
  }
  if (has !== undefined) step.has = has.steps;
  return step;
}

/**
 * Takes the element references out of `value` (WebKit reads them only as a script's own
 * arguments, not inside one): answers the value with numbered marks in their place, and them.
 */
function pack(value, elements = []) {
  if (Array.isArray(value)) return { packed: value.map((item) => pack(item, elements).packed), elements };
  if (value !== null && typeof value === "object") {
    if (elementKey in value) {
      elements.push(value);
      return { packed: { __wkElement: elements.length - 1 }, elements };
    }
    return { packed: Object.fromEntries(Object.entries(value).map(([key, item]) => [key, pack(item, elements).packed])), elements };
  }
  return { packed: value, elements };
}

export class Locator {
  constructor(page, steps, description) {
    this.page = page;
    this.steps = steps;
    this.description = description;
  }

  chain(step, description) {
    return new Locator(this.page, [...this.steps, step], `${this.description} >> ${description}`);
  }

  locator(css, options) {
    return this.chain(cssStep(css, options), css);
  }

  getByRole(role, { name, exact } = {}) {
    const step = { kind: "role", role };
    if (name !== undefined) step.name = textSpec(name, exact);
    return this.chain(step, `role=${role}${name === undefined ? "" : ` name=${name}`}`);
  }

  getByTitle(title, { exact } = {}) {
    return this.chain({ kind: "title", title: textSpec(title, exact) }, `title=${title}`);
  }

  filter({ hasText, has } = {}) {
    const step = { kind: "filter" };
    if (hasText !== undefined) step.hasText = textSpec(hasText);
    if (has !== undefined) step.has = has.steps;
    return this.chain(step, `filter(${hasText ?? has?.description})`);
  }

  first() {
    return this.chain({ kind: "nth", index: 0 }, "first");
  }

  last() {
    return this.chain({ kind: "nth", index: -1 }, "last");
  }

  nth(index) {
    return this.chain({ kind: "nth", index }, `nth=${index}`);
  }

  count() {
    return this.page.session.execute(`${library} return lib.resolve(arguments[0]).length;`, [this.steps]);
  }

  isVisible() {
    return this.page.session.execute(
      `${library} const found = lib.resolve(arguments[0]);
       if (found.length > 1) throw new Error("strict mode: " + found.length + " elements");
       return found.length === 1 && lib.visible(found[0]);`,
      [this.steps],
    );
  }

  /**
   * Waits until the element is in `state` (visible by default, attached, hidden or detached);
   * strict, as Playwright's.
   */
  async waitFor({ state = "visible", timeout } = {}) {
    await this.page.pollPage(
      `const found = lib.resolve(steps);
       if (found.length > 1 && (state === "visible" || state === "attached")) return { strict: found.length };
       const element = found[0];
       const ok = { attached: !!element, detached: !element, visible: !!element && lib.visible(element), hidden: !element || !lib.visible(element) }[state];
       return ok ? {} : { wait: state };`,
      { steps: this.steps, state },
      `${this.description} to be ${state}`,
      timeout,
    );
  }

  /** Runs `fn(element, arg)` in the page once the one element is there; gives its value. */
  async evaluate(fn, arg) {
    const answer = await this.page.pollPage(
      `const found = lib.resolve(steps);
       if (found.length > 1) return { strict: found.length };
       if (found.length === 0) return { wait: "no element" };
       return { value: await (${fn})(found[0], arg) };`,
      { steps: this.steps, arg: arg ?? null },
      this.description,
    );
    return answer.value;
  }

  /** A reference to the one element, which a page function takes as an argument. */
  elementHandle() {
    return this.evaluate((element) => element);
  }

  getAttribute(name) {
    return this.evaluate((element, attribute) => element.getAttribute(attribute), name);
  }

  textContent() {
    return this.evaluate((element) => element.textContent);
  }

  /** Focuses the one element once it takes the focus (a control still disabled does not). */
  async focus() {
    await this.page.pollPage(
      `const found = lib.resolve(steps);
       if (found.length > 1) return { strict: found.length };
       if (found.length === 0) return { wait: "no element" };
       found[0].focus();
       return document.activeElement === found[0] ? {} : { wait: "not focusable" };`,
      { steps: this.steps },
      `${this.description} to take the focus`,
    );
  }

  /** Pointer actions at the element's centre once it may take them (see `pointTo`). */
  async click({ button = "left" } = {}) {
    const code = { left: 0, middle: 1, right: 2 }[button];
    // A page that moves between the check and the press (a list filling in above, on a loaded
    // machine) takes the press elsewhere: a press the element did not hear is made again.
    for (let attempt = 1; ; attempt++) {
      const { x, y } = await this.pointAt(true);
      await this.evaluate((element, name) => {
        window.__wkHeard = false;
        element.addEventListener(name, () => (window.__wkHeard = true), { capture: true, once: true });
      }, code === 2 ? "contextmenu" : code === 1 ? "auxclick" : "click");
      // WebKitGTK's driver ends a right press with the release and click of the left button,
      // which a real right click never sends: the page is kept from hearing them.
      if (code === 2) await this.page.evaluate(swallowLeftRelease);
      try {
        await this.page.pointer([
          { type: "pointerMove", duration: 0, origin: "viewport", x, y },
          { type: "pointerDown", button: code },
          { type: "pointerUp", button: code },
        ]);
      } finally {
        if (code === 2) await this.page.evaluate(() => window.__wkHearLeftRelease?.());
      }
      if (attempt === kClickTries) return;
      const heard = await this.page.waitForFunction(() => window.__wkHeard, undefined, { timeout: 1000 }).then(
        () => true,
        () => false,
      );
      if (heard) return;
    }
  }

  async hover() {
    const { x, y } = await this.pointAt(false);
    await this.page.pointer([{ type: "pointerMove", duration: 0, origin: "viewport", x, y }]);
  }

  /** Focuses the field, selects what it holds and types `value` over it by keys. */
  async fill(value) {
    await this.pointAt(true);
    await this.evaluate((element) => {
      element.focus();
      element.select?.();
    });
    if (value === "") await this.page.keyboard.press("Backspace");
    else await this.page.keyboard.type(value);
  }

  async pointAt(enabled) {
    const answer = await this.page.pollPage(
      `return lib.pointTo(steps, { enabled });`,
      { steps: this.steps, enabled },
      `${this.description} to take the pointer`,
    );
    return answer.point;
  }
}

/** In the page: from now on the left button's release events go unheard, until __wkHearLeftRelease(). */
function swallowLeftRelease() {
  const names = ["pointerup", "mouseup", "click"];
  const swallow = (event) => {
    if (event.button !== 0) return;
    event.stopImmediatePropagation();
    event.preventDefault();
  };
  for (const name of names) addEventListener(name, swallow, true);
  window.__wkHearLeftRelease = () => {
    for (const name of names) removeEventListener(name, swallow, true);
  };
}

/** Key presses as Playwright names them: "Tab", "Shift+Tab", "Control+k", "a". */
function keyActions(combination) {
  const names = combination === "+" ? ["+"] : combination.split("+");
  const values = names.map(keyValue);
  const key = values.pop();
  return [
    ...values.map((value) => ({ type: "keyDown", value })),
    { type: "keyDown", value: key },
    { type: "keyUp", value: key },
    ...values.reverse().map((value) => ({ type: "keyUp", value })),
  ];
}

export class WebKitPage {
  constructor(session, { beforeReload } = {}) {
    this.session = session;
    this.beforeReload = beforeReload;
    this.keyboard = {
      press: (combination) => this.session.performActions([{ type: "key", id: "keyboard", actions: keyActions(combination) }]),
      type: (text) =>
        this.session.performActions([
          { type: "key", id: "keyboard", actions: [...text].flatMap((character) => [{ type: "keyDown", value: character }, { type: "keyUp", value: character }]) },
        ]),
    };
  }

  pointer(actions) {
    return this.session.performActions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }]);
  }

  locator(css, options) {
    return new Locator(this, [cssStep(css, options)], css);
  }

  getByRole(role, options) {
    return new Locator(this, [], "page").getByRole(role, options);
  }

  getByTitle(title, options) {
    return new Locator(this, [], "page").getByTitle(title, options);
  }

  goto(address) {
    return this.session.navigate(address);
  }

  async reload() {
    await this.beforeReload?.();
    await this.session.refresh();
  }

  /**
   * Runs `fn(arg)` in the page and answers its (awaited) value; a string runs as a script of its
   * own, answering nothing.
   */
  async evaluate(fn, arg) {
    if (typeof fn === "string") {
      await this.session.execute(fn);
      return undefined;
    }
    return this.run(`return (${fn})(arg);`, { arg });
  }

  /**
   * Runs `body` (an async function body over `lib` and the fields of `args`, which may hold
   * element references) in the page and answers its value.
   */
  async run(body, args) {
    const names = Object.keys(args);
    const { packed, elements } = pack(names.map((name) => args[name] ?? null));
    const script = `${library}
      const done = arguments[arguments.length - 1];
      const [${names.join(", ")}] = lib.unpack(arguments[0], Array.prototype.slice.call(arguments, 1, arguments.length - 1));
      (async () => { ${body} })().then((value) => done({ value }), (error) => done({ error: String(error) + " at " + (error && error.stack) }));`;
    const answer = await this.executeAsync(script, [packed, ...elements]);
    if (answer.error !== undefined) throw new Error(answer.error);
    return answer.value;
  }

  /**
   * Now and then, on a loaded machine, WebKitWebDriver fails to read back a script's answer
   * ("Could not parse script result"): the script is sent again, twice at most.
   */
  async executeAsync(script, args) {
    for (let attempt = 1; ; attempt++) {
      try {
        return await this.session.executeAsync(script, args);
      } catch (error) {
        if (attempt === 3 || !String(error.message).includes("Could not parse script result")) throw error;
      }
    }
  }

  /**
   * Polls `body` (as for `run`, answering {wait} while not there, {strict: n} for too many
   * elements, else its answer) until it holds.
   */
  async pollPage(body, args, what, timeout = kTimeout) {
    const until = Date.now() + timeout;
    for (;;) {
      let answer;
      try {
        answer = await this.run(`return lib.poll(async () => { ${body} }, ${kPollSlice});`, args);
      } catch (error) {
        throw new Error(`waiting for ${what}: ${error.message}`);
      }
      if (answer.strict !== undefined) throw new Error(`strict mode: ${what} found ${answer.strict} elements`);
      if (answer.wait === undefined) return answer;
      if (Date.now() > until) throw new Error(`timed out after ${timeout} ms waiting for ${what} (${answer.wait})`);
    }
  }

  /** Waits for an element of `css` in `state` (any of them; visible by default). */
  async waitForSelector(css, { state = "visible", timeout } = {}) {
    await this.pollPage(
      `const found = lib.resolve([step]);
       const ok = { attached: found.length > 0, detached: found.length === 0, visible: found.some(lib.visible), hidden: !found.some(lib.visible) }[state];
       return ok ? {} : { wait: state };`,
      { step: cssStep(css), state },
      `${css} to be ${state}`,
      timeout,
    );
  }

  /** Waits until `fn(arg)` answers a truthy value; gives a handle whose jsonValue() is it. */
  async waitForFunction(fn, arg, { timeout } = {}) {
    const answer = await this.pollPage(
      `const value = await (${fn})(arg);
       return value ? { value } : { wait: "a truthy value" };`,
      { arg: arg ?? null },
      String(fn).slice(0, 160),
      timeout,
    );
    return { jsonValue: async () => answer.value };
  }
}

