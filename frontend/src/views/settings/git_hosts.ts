// The git-host providers whose tokens the settings keep (the share dialog offers the same list).
import { buildSettings } from "../../build_settings";

export interface GitHostProvider {
  id: "github" | "gitlab";
  label: string;
  tokenPage: string;
  /** How the provider's tokens begin, as the field's placeholder. */
  placeholder: string;
  hintKey: string;
}

export const gitHostProviders: readonly GitHostProvider[] = [
  {
    id: "github",
    label: "GitHub",
    tokenPage: `${buildSettings.githubHost}/settings/tokens/new?scopes=repo&description=VEXORANE%20Launcher`,
    placeholder: "ghp_…",
    hintKey: "share.providerHint.github",
  },
  {
    id: "gitlab",
    label: "GitLab",
    tokenPage: `${buildSettings.gitlabHost}/-/user_settings/personal_access_tokens?name=VEXORANE%20Launcher&scopes=api,write_repository`,
    placeholder: "glpat-…",
    hintKey: "share.providerHint.gitlab",
  },
];
