#!/usr/bin/env bash
# A pack of 300 MB (its overrides noise that no compression shrinks), installed from its file
# with `vexora-harness pack-create --file` and previewed through `dispatch` with
# preflight_modpack_file, costs at most 1.2 times the memory of a pack of 3 MB. Each run is a
# fresh process whose peak resident size the kernel reports when it is reaped. (Built with the
# sanitizers a run starts at some 400 MiB, so there the ratio leaves more room; it still
# catches an archive or an override held whole.)
set -uo pipefail
harness=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"

python3 - "$harness" "$t" <<'PY'
import json, os, subprocess, sys, zipfile
harness, t = sys.argv[1], sys.argv[2]
index = json.dumps({"formatVersion": 1, "game": "minecraft", "versionId": "1.0", "name": "Sized",
                    "files": [], "dependencies": {"minecraft": "1.20.1"}})
parts = 30

def pack(path, size):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        z.writestr("modrinth.index.json", index)
        for k in range(parts):
            z.writestr(f"overrides/mods/m{k}.jar", os.urandom(size // parts))

failures = 0
def check(ok, what):
    global failures
    if not ok:
        print("FAIL", what)
        failures += 1

sizes = {"3 MB": 3_000_000, "300 MB": 300_000_000}
peaks = {}
for label, size in sizes.items():
    path = os.path.join(t, label.replace(" ", "") + ".mrpack")
    pack(path, size)
    for command in ("pack-create", "preflight"):
        name = f"{command}-{label.replace(' ', '')}"
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(t, "runs", name))
        if command == "pack-create":
            args, stdin = ["pack-create", "--file", path, "--name", "Sized"], None
        else:
            request = {"id": 1, "cmd": "preflight_modpack_file",
                       "args": {"filePath": path, "source": "modrinth"}}
            args, stdin = ["dispatch"], json.dumps(request) + "\n"
        child = subprocess.Popen([harness] + args, env=env, stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if stdin:
            child.stdin.write(stdin.encode())
        child.stdin.close()
        out = child.stdout.read().decode()
        err = child.stderr.read().decode()
        _, status, usage = os.wait4(child.pid, 0)
        code = os.waitstatus_to_exitcode(status)
        last = out.strip().splitlines()[-1] if out.strip() else ""
        check(code == 0, f"{name}: exit {code}: {err[-300:]}")
        if command == "pack-create":
            check(last.startswith('{"ok":'), f"{name}: the last line is {last[:200]}")
            written = os.path.join(env["XDG_DATA_HOME"], "VexoraLauncher", "instances", "sized",
                                   "minecraft", "mods", "m0.jar")
            check(os.path.exists(written) and os.path.getsize(written) == size // parts,
                  f"{name}: the overrides are not in place")
        else:
            check(last.startswith('{"id":1,"ok":'), f"{name}: the answer is {last[:200]}")
        peaks[(command, label)] = usage.ru_maxrss
    os.remove(path)

for command in ("pack-create", "preflight"):
    small, large = peaks[(command, "3 MB")], peaks[(command, "300 MB")]
    ratio = large / small
    print(f"{command}: 3 MB pack {small / 1024:.1f} MiB, 300 MB pack {large / 1024:.1f} MiB, "
          f"ratio {ratio:.2f}")
    check(ratio <= 1.2, f"{command}: the 300 MB pack costs {ratio:.2f} times the 3 MB one")
print("passed" if failures == 0 else f"{failures} failed")
sys.exit(1 if failures else 0)
PY
