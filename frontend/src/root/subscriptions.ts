// Event subscriptions made at mount and ended at unmount; one whose registration completes only
// after the end is ended as soon as it completes.

export interface SubscriptionSet {
  /** Resolves once the subscription is in place (or was ended at once). */
  add(registration: Promise<() => void>): Promise<void>;
  readonly ended: boolean;
  end(): void;
}

export function subscriptionSet(): SubscriptionSet {
  let ended = false;
  const ends: (() => void)[] = [];
  return {
    add(registration) {
      return registration.then(
        (stop) => {
          if (ended) stop();
          else ends.push(stop);
        },
        () => undefined,
      );
    },
    get ended() {
      return ended;
    },
    end() {
      ended = true;
      for (const stop of ends.splice(0)) stop();
    },
  };
}
