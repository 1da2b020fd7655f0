// Skin and cape addresses from the game services, made loadable by the page.

/**
 * The address to load a texture from: the game services still hand out `http://` addresses,
 * and the page's policy admits only https images, so those are asked for over https at the
 * same host and path. Any other address is kept as it is.
 */
export function textureAddress(url: string): string {
  return /^http:\/\//i.test(url) ? `https://${url.slice("http://".length)}` : url;
}
