// A stand-in for the skin viewer library: records each viewer, how many exist at once, what they
// load, and gives every render a picture naming the texture, model, cape and turn.
export interface ViewerLog {
  made: number;
  alive: number;
  mostAlive: number;
  skins: string[];
  /** Held open until released, to see renders wait for each other. */
  gate: Promise<void> | null;
  failCapes: boolean;
  /** Frames rendered by viewers that draw live (made without `renderPaused`, or the page's own). */
  liveRenders: number;
  /** Viewers made without `renderPaused`: the library would draw them at the display's rate. */
  unpaused: number;
}

export const viewerLog: ViewerLog = { made: 0, alive: 0, mostAlive: 0, skins: [], gate: null, failCapes: false, liveRenders: 0, unpaused: 0 };

export function resetViewerLog(): void {
  Object.assign(viewerLog, { made: 0, alive: 0, mostAlive: 0, skins: [], gate: null, failCapes: false, liveRenders: 0, unpaused: 0 });
}

export class SkinViewer {
  fov = 50;
  zoom = 1;
  autoRotate = true;
  animation: unknown = null;
  controls = { enableZoom: true, enableRotate: true, minPolarAngle: 0, maxPolarAngle: Math.PI, update: () => undefined };
  playerObject = { rotation: { y: 0 }, position: { x: 0, y: 0 } };
  private skin = "";
  private cape = "";
  private picture = "";
  canvas = { toDataURL: () => this.picture };

  private readonly live: boolean;

  constructor(options: { renderPaused?: boolean; preserveDrawingBuffer?: boolean } = {}) {
    // Previews keep their drawing buffer to read it back; live viewers do not.
    this.live = options.preserveDrawingBuffer !== true;
    if (options.renderPaused !== true) viewerLog.unpaused++;
    viewerLog.made++;
    viewerLog.alive++;
    viewerLog.mostAlive = Math.max(viewerLog.mostAlive, viewerLog.alive);
  }
  async loadSkin(source: string, options: { model?: string } = {}): Promise<void> {
    viewerLog.skins.push(source);
    if (viewerLog.gate) await viewerLog.gate;
    this.skin = `${source}/${options.model}`;
  }
  async loadCape(source: string): Promise<void> {
    if (viewerLog.failCapes) throw new Error("cape");
    this.cape = source;
  }
  resetSkin(): void {
    this.skin = "";
  }
  resetCape(): void {
    this.cape = "";
  }
  render(): void {
    if (this.live) viewerLog.liveRenders++;
    const side = this.playerObject.rotation.y > Math.PI ? "back" : "front";
    this.picture = `${this.skin}|${this.cape}|${side}`;
  }
  dispose(): void {
    viewerLog.alive--;
  }
}

export class IdleAnimation {
  progress = 0;
  update(_player: unknown, seconds: number): void {
    this.progress += seconds;
  }
}
