// An account's small picture: its skin's face, else the avatar service's head, else its initial.
import { UserRound } from "lucide-react";
import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import { getFaceTexture, subscribeFaceTextures } from "../api/face_textures";
import { avatarUrl } from "../api/links";
import type { Account } from "../api/types";
import { textureAddress } from "../components/texture_address";

/** What an account is called on screen; an account without a user name shows its id. */
export function accountName(account: Account): string {
  return account.username || account.id;
}

/** The hue of an account's initial: every character counts, so "Alex" and "Alice" differ. */
export function initialHue(name: string): number {
  let hue = 0;
  for (let index = 0; index < name.length; index++) hue = (hue * 31 + name.charCodeAt(index)) % 360;
  return hue;
}

export function initialColour(name: string): string {
  return `hsl(${initialHue(name)}, 45%, 45%)`;
}

function initialOf(name: string): string {
  // The first code point, so that a name starting with an emoji keeps it whole.
  const [first] = Array.from(name);
  return first ? first.toUpperCase() : "?";
}

const noTexture = () => undefined;

/** The face texture of an account, following the store's notifications. */
function useFaceTexture(accountId: string | null): string | undefined {
  return useSyncExternalStore(subscribeFaceTextures, accountId ? () => getFaceTexture(accountId) : noTexture);
}

interface FaceProps {
  texture: string;
  size: number;
  onFail: (texture: string) => void;
}

/** The face and hat squares of a skin, drawn at twice the shown size with hard pixels. */
function Face({ texture, size, onFail }: FaceProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const fail = useRef(onFail);
  fail.current = onFail;

  useEffect(() => {
    let gone = false;
    const image = new Image();
    image.crossOrigin = "anonymous";
    image.onload = () => {
      if (gone) return;
      const scale = image.naturalWidth / 64;
      const context = canvas.current?.getContext("2d");
      if (scale <= 0) {
        fail.current(texture);
        return;
      }
      if (!context) return;
      const side = context.canvas.width;
      context.imageSmoothingEnabled = false;
      context.clearRect(0, 0, side, side);
      context.drawImage(image, 8 * scale, 8 * scale, 8 * scale, 8 * scale, 0, 0, side, side);
      context.drawImage(image, 40 * scale, 8 * scale, 8 * scale, 8 * scale, 0, 0, side, side);
    };
    image.onerror = () => {
      if (!gone) fail.current(texture);
    };
    image.src = textureAddress(texture);
    return () => {
      gone = true;
      image.onload = null;
      image.onerror = null;
    };
  }, [texture]);

  return (
    <canvas
      ref={canvas}
      className="account-avatar pixelated"
      width={size * 2}
      height={size * 2}
      style={{ width: size, height: size }}
      aria-hidden="true"
    />
  );
}

export interface AccountAvatarProps {
  /** Null draws the generic user icon. */
  account: Account | null;
  size: number;
  /** The root's avatar counter: a change reloads the pictures and retries failed ones. */
  version: number;
}

export function AccountAvatar({ account, size, version }: AccountAvatarProps) {
  const texture = useFaceTexture(account?.id ?? null);
  const [failedTexture, setFailedTexture] = useState<string | null>(null);
  const [headFailed, setHeadFailed] = useState(false);
  // A new version (a skin was applied) or another account clears the failure marks.
  const attempt = `${account?.id ?? ""}\u0000${version}`;
  const [seenAttempt, setSeenAttempt] = useState(attempt);
  if (seenAttempt !== attempt) {
    setSeenAttempt(attempt);
    setFailedTexture(null);
    setHeadFailed(false);
  }

  if (!account) {
    return (
      <span className="account-avatar account-avatar-none" style={{ width: size, height: size }} aria-hidden="true">
        <UserRound size={Math.round(size * 0.6)} />
      </span>
    );
  }
  // A face texture that failed to load counts as absent.
  if (texture && texture !== failedTexture) return <Face texture={texture} size={size} onFail={setFailedTexture} />;

  const uuid = typeof account.uuid === "string" ? account.uuid : "";
  if (uuid && !headFailed) {
    return (
      <img
        className="account-avatar pixelated"
        src={`${avatarUrl(uuid, size * 2)}?v=${version}`}
        width={size}
        height={size}
        alt=""
        draggable={false}
        onError={() => setHeadFailed(true)}
      />
    );
  }

  const name = accountName(account);
  return (
    <span
      className="account-avatar account-avatar-initial"
      style={{ width: size, height: size, background: initialColour(name), fontSize: size * 0.45 }}
      aria-hidden="true"
    >
      {initialOf(name)}
    </span>
  );
}
