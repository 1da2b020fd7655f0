// The two git hosts: their icons, and the switch between them for a new share.
import { GitBranch, GitMerge } from "lucide-react";
import { SegmentedControl } from "../../components/widgets";
import { gitHostProviders, type GitHostProvider } from "../../views/settings/git_hosts";

export type GitHostId = GitHostProvider["id"];

export function HostIcon({ host, size = 14 }: { host: GitHostId; size?: number }) {
  return host === "gitlab" ? <GitMerge size={size} aria-hidden="true" /> : <GitBranch size={size} aria-hidden="true" />;
}

export function HostSwitch({ value, onChange }: { value: GitHostId; onChange: (host: GitHostId) => void }) {
  return (
    <div className="share-host-switch">
      <SegmentedControl
        size="sm"
        value={value}
        onChange={onChange}
        options={gitHostProviders.map((host) => ({ id: host.id, label: host.label, icon: <HostIcon host={host.id} /> }))}
      />
    </div>
  );
}
