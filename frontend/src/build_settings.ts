// Addresses that are settings of the build: override them with VITE_VEXORA_* variables at build time.

const env = import.meta.env;

export const buildSettings = {
  website: env.VITE_VEXORA_WEBSITE ?? "https://vexorane.net",
  discord: env.VITE_VEXORA_DISCORD ?? "https://discord.gg/vexorane",
  github: env.VITE_VEXORA_GITHUB ?? "https://github.com/vexorane",
  kofi: env.VITE_VEXORA_KOFI ?? "https://ko-fi.com/vexorane",
  modrinth: env.VITE_VEXORA_MODRINTH ?? "https://modrinth.com/organization/vexorane",
  avatarService: env.VITE_VEXORA_AVATAR_SERVICE ?? "https://mc-heads.net",
  modrinthSite: env.VITE_VEXORA_MODRINTH_SITE ?? "https://modrinth.com",
  curseforgeSite: env.VITE_VEXORA_CURSEFORGE_SITE ?? "https://www.curseforge.com",
  /** The display name of the log-paste service behind the back end's `logpaste_api`. */
  logPasteName: env.VITE_VEXORA_LOG_PASTE_NAME ?? "mclo.gs",
  /** The launcher's releases on the maker's code host: the changelog's fallback link. */
  releasesPage: env.VITE_VEXORA_RELEASES_PAGE ?? "https://github.com/vexorane/launcher/releases",
  /** Where a user gets a CurseForge API key of their own. */
  curseforgeConsole: env.VITE_VEXORA_CURSEFORGE_CONSOLE ?? "https://console.curseforge.com",
  /** The web hosts of the git providers, whose token pages the settings link to. */
  githubHost: env.VITE_VEXORA_GITHUB_HOST ?? "https://github.com",
  gitlabHost: env.VITE_VEXORA_GITLAB_HOST ?? "https://gitlab.com",
  /** The web host whose addresses the add-instance dialog treats as pack repositories. */
  gitHubWebHost: env.VITE_VEXORA_GITHUB_WEB_HOST ?? "github.com",
  packwizDocs: env.VITE_VEXORA_PACKWIZ_DOCS ?? "https://packwiz.infra.link",
  unsupDocs: env.VITE_VEXORA_UNSUP_DOCS ?? "https://git.sleeping.town/unascribed/unsup/wiki",
  /**
   * The schematic sites, the same addresses the back end is built with (handed over by the
   * CMake build). Empty by default: that provider then shows no buttons that lead to its site.
   */
  createmodSite: env.VITE_VEXORA_CREATEMOD_SITE ?? "",
  minecraftSchematicsSite: env.VITE_VEXORA_MINECRAFT_SCHEMATICS_SITE ?? "",
  abfielderSite: env.VITE_VEXORA_ABFIELDER_SITE ?? "",
  /** The mod platforms' file hosts (each also with its subdomains), which tell a mod picture's platform. */
  modrinthFileHost: env.VITE_VEXORA_MODRINTH_FILE_HOST ?? "cdn.modrinth.com",
  curseforgeFileHost: env.VITE_VEXORA_CURSEFORGE_FILE_HOST ?? "forgecdn.net",
  /** The block-icon service of the materials list; without one every block shows the generic icon. */
  blockIconService: env.VITE_VEXORA_BLOCK_ICON_SERVICE ?? "",
};
