import { createRoot } from "react-dom/client";
import { App } from "./app";
import { suppressContextMenu } from "./context_menu";
import "./theme/themes.css";
import "./root/root.css";

suppressContextMenu(window);

const container = document.getElementById("root");
if (container) createRoot(container).render(<App />);
