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
  controls = {
    enableZoom: true,
    enableRotate: true,
    minPolarAngle: 0,
    maxPolarAngle: Math.PI,
    update: () => undefined,
    getAzimuthalAngle: () => 0,
  };
  camera = { fov: 40, position: { length: () => 54 } };
  playerObject = {
    rotation: { y: 0 },
    position: { x: 0, y: 0 },
    skin: Object.fromEntries(["head", "body", "leftArm", "rightArm", "leftLeg", "rightLeg"].map((part) => [part, turnable()])),
    cape: turnable(),
  };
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

function turnable() {
  return { rotation: { x: 0, y: 0, z: 0 } };
}

/** Sways the arms as the library's does: 0.03 radian either way, a full swing in π seconds. */
export class IdleAnimation {
  progress = 0;
  update(player: { skin: Record<string, { rotation: { z: number } }> }, seconds: number): void {
    this.progress += seconds;
    player.skin.leftArm.rotation.z = Math.cos(this.progress * 2) * 0.03;
    player.skin.rightArm.rotation.z = -player.skin.leftArm.rotation.z;
  }
}
