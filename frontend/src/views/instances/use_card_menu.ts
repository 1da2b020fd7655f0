// Where an instance card's menu is open: at the pointer after a right click, or below the card's
// menu button, which also closes it again.
import { useRef, useState, type MouseEvent } from "react";
import { placePopup } from "../../components/widgets";
import type { CardMenuPlace } from "./card_menu";
import { pointerMenuPlace } from "./menu_place";

type MenuState = { place: CardMenuPlace; anchor: HTMLElement | null } | null;

export function useCardMenu() {
  const [menu, setMenu] = useState<MenuState>(null);
  const moveButton = useRef<HTMLButtonElement | null>(null);

  const openAtPointer = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    setMenu({ place: pointerMenuPlace(event.clientX, event.clientY, window.innerWidth, window.innerHeight), anchor: null });
  };
  const toggleAtButton = (event: MouseEvent) => {
    event.stopPropagation();
    if (menu) {
      setMenu(null);
      return;
    }
    const button = moveButton.current;
    if (!button) return;
    const rect = button.getBoundingClientRect();
    const place = placePopup(rect, 360);
    setMenu({ place: { ...place, right: window.innerWidth - rect.right }, anchor: button });
  };
  return { menu, close: () => setMenu(null), moveButton, openAtPointer, toggleAtButton };
}
