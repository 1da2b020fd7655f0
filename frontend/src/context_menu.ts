// The browser's context menu belongs to text fields only; elsewhere it would offer page actions
// (reload, inspect) that make no sense in the launcher window.
export function suppressContextMenu(target: Window): void {
  target.addEventListener("contextmenu", (event) => {
    const element = event.target;
    if (element instanceof HTMLElement) {
      if (element.isContentEditable || element.tagName === "INPUT" || element.tagName === "TEXTAREA") return;
    }
    event.preventDefault();
  });
}
