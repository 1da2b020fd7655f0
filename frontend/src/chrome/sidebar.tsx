// The sidebar down the window's left edge, in both layouts, and the advanced layout's tab bar of
// the instance views.
import { FileText, Plus, ScrollText, Search, Square } from "lucide-react";
import type { ReactNode } from "react";
import type { ViewId } from "../store/views";
import { useT } from "../i18n";
import { entryActive, entryState, instanceTabs, layoutEntries, paletteShortcut, type EntryConditions } from "./sidebar_entries";
import "./sidebar.css";

export interface SidebarProps extends EntryConditions {
  view: ViewId;
  /** Some game runs. */
  running: boolean;
  /** The selected instance's name. */
  activeName: string | null;
  advancedMode: boolean;
  /** The account button. */
  footer: ReactNode;
  /** The instance rail of the advanced layout; an empty slot until it is given. */
  rail?: ReactNode;
  onChange: (view: ViewId) => void;
  onStop: () => void;
  /** True for the running game's live log, false for the last session's log. */
  onViewLogs: (live: boolean) => void;
  /** The instance chip: the root opens the selected instance's settings. */
  onActiveClick: () => void;
  onOpenPalette: () => void;
  onShowAbout: () => void;
  onAddInstance: () => void;
}

function shortcutHint(): string {
  return typeof navigator === "undefined" ? "Ctrl K" : paletteShortcut(navigator.platform ?? "", navigator.userAgent ?? "");
}

export function Sidebar(props: SidebarProps) {
  const { running, activeName, hasInstance, advancedMode } = props;
  const t = useT();

  return (
    <aside className="sidebar">
      <button
        type="button"
        className="sidebar-brand"
        // Named by the brand it shows; the title says what a press opens.
        title={advancedMode ? t("sidebar.instances") : t("sidebar.about")}
        onClick={advancedMode ? () => props.onChange("instances") : props.onShowAbout}
      >
        <img src="/vexora-logo.png" width={30} height={30} alt="" draggable={false} />
        <span className="sidebar-brand-text">
          <span className="sidebar-brand-word font-mc">VEXORA</span>
          <span className="sidebar-brand-sub">{t("sidebar.brandSub")}</span>
        </span>
      </button>

      {!advancedMode && hasInstance && (
        <button type="button" className="sidebar-chip" title={t("sidebar.openInstanceSettings")} onClick={props.onActiveClick}>
          <span className="sidebar-chip-label">{t("sidebar.instanceLabel")}</span>
          <span className={running ? "sidebar-chip-name running" : "sidebar-chip-name"}>{activeName}</span>
        </button>
      )}

      {advancedMode && (
        <div className="sidebar-instances-row">
          <button type="button" className="sidebar-instances-title" onClick={() => props.onChange("instances")}>
            {t("sidebar.instances")}
          </button>
          <button
            type="button"
            className="icon-btn"
            title={t("instances.newInstance")}
            aria-label={t("instances.newInstance")}
            onClick={props.onAddInstance}
          >
            <Plus size={16} aria-hidden="true" />
          </button>
        </div>
      )}
      {advancedMode && <div className="sidebar-rail">{props.rail}</div>}

      <Navigation {...props} />

      <div className="sidebar-bottom">
        {running ? (
          <div className="sidebar-running">
            <span className="sidebar-running-label">
              <span className="sidebar-running-dot" aria-hidden="true" />
              {t("sidebar.gameRunning")}
            </span>
            <div className="sidebar-running-actions">
              <button type="button" className="btn btn-secondary btn-sm" title={t("sidebar.viewLiveLogs")} onClick={() => props.onViewLogs(true)}>
                <ScrollText size={14} aria-hidden="true" />
                {t("sidebar.logs")}
              </button>
              {!advancedMode && (
                <button type="button" className="btn btn-danger btn-sm" title={t("sidebar.stopGame")} onClick={props.onStop}>
                  <Square size={12} aria-hidden="true" />
                  {t("sidebar.stop")}
                </button>
              )}
            </div>
          </div>
        ) : (
          <button type="button" className="sidebar-link" title={t("sidebar.viewPrevLog")} onClick={() => props.onViewLogs(false)}>
            <FileText size={14} aria-hidden="true" />
            {t("sidebar.viewLastLog")}
          </button>
        )}
        <button type="button" className="sidebar-palette" title={t("sidebar.openPalette")} onClick={props.onOpenPalette}>
          <Search size={14} aria-hidden="true" />
          <span className="sidebar-palette-text">{t("sidebar.searchPlaceholder")}</span>
          <kbd className="sidebar-palette-key">{shortcutHint()}</kbd>
        </button>
        {props.footer}
      </div>
    </aside>
  );
}

function Navigation(props: SidebarProps) {
  const t = useT();
  return (
    <nav className="sidebar-nav">
      {layoutEntries(props.advancedMode).map((entry) => {
        const state = entryState(entry.view, props);
        const active = entryActive(entry.view, props.view);
        const Icon = entry.icon;
        return (
          <div
            key={entry.view}
            className={state.hidden ? "sidebar-entry-fold folded" : "sidebar-entry-fold"}
            aria-hidden={state.hidden || undefined}
          >
            {/* Disabled entries stay under the pointer (aria-disabled, not disabled), so that
                their tooltip can say why; hidden ones leave the keyboard order. */}
            <button
              type="button"
              className={active ? "sidebar-entry active" : "sidebar-entry"}
              aria-current={active ? "page" : undefined}
              aria-disabled={state.disabled || undefined}
              tabIndex={state.hidden ? -1 : undefined}
              title={state.reason ? t(state.reason) : undefined}
              onClick={() => {
                if (!state.disabled) props.onChange(entry.view);
              }}
            >
              <Icon size={16} aria-hidden="true" />
              {t(entry.label)}
            </button>
          </div>
        );
      })}
    </nav>
  );
}

export interface InstanceTabBarProps {
  view: ViewId;
  schematicsAvailable: boolean;
  onChange: (view: ViewId) => void;
}

/** The advanced layout's tabs above the instance views. */
export function InstanceTabBar({ view, schematicsAvailable, onChange }: InstanceTabBarProps) {
  const t = useT();
  return (
    <div className="instance-tab-bar no-scrollbar" role="tablist">
      {instanceTabs
        .filter((tab) => tab.view !== "schematics" || schematicsAvailable)
        .map((tab) => (
          <div key={tab.view} className="instance-tab-slot">
            {tab.separated && <span className="instance-tab-separator" aria-hidden="true" />}
            <button
              type="button"
              role="tab"
              aria-selected={tab.view === view}
              className={tab.view === view ? "instance-tab font-mc active" : "instance-tab font-mc"}
              onClick={() => onChange(tab.view)}
            >
              {t(tab.label)}
            </button>
          </div>
        ))}
    </div>
  );
}
