#!/usr/bin/env bash
# Every source file and every header, each compiled on its own with
# -fsyntax-only: a file that compiles only inside its unity unit (it leans
# on an include or a name of a neighbour merged before it) fails here.
# It configures a file-by-file build (nothing is built in it) and runs each
# file's own compile command from compile_commands.json, without code
# generation; a header is compiled as a unit holding only its #include,
# with the flags of a source file of its folder.
#
#   ./scripts/syntax-check.sh            # BUILD=build-syntax, JOBS=every core
#   ./scripts/syntax-check.sh FILE...    # only these sources and headers, e.g.
#       $(git diff --name-only main... -- '*.cpp' '*.h')
#
# The whole tree is about 1,600 files and 47 CPU minutes (the test files
# parse GoogleTest's headers each, without the precompiled header); the
# files a branch changed take seconds.
# It prints each file that fails with its first errors and exits 1, or
# prints the number of files checked and exits 0.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-syntax}
JOBS=${JOBS:-$(nproc)}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -Wno-dev -DCMAKE_UNITY_BUILD=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DKX_BUILD_BENCH=OFF >/dev/null

python3 - "$ROOT" "$BUILD" "$JOBS" "$@" <<'EOF'
import concurrent.futures, json, os, shlex, subprocess, sys

root, build, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
only = {os.path.realpath(os.path.join(root, f)) for f in sys.argv[4:]}
entries = json.load(open(os.path.join(build, "compile_commands.json")))

def flags_of(entry):
    # The compile command without its output and input: compiler and flags.
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-c"):
            skip = True
        elif a != entry["file"]:
            out.append(a)
    return out

# Sources of the project (generated ones in the build folder are left out),
# and for each folder the flags of its first source.
jobs_list, folder_flags = [], {}
for e in entries:
    path = os.path.realpath(e["file"])
    if path.startswith(os.path.realpath(build) + os.sep):
        continue
    f = flags_of(e)
    folder_flags.setdefault(os.path.dirname(path), f)
    jobs_list.append((path, f + ["-fsyntax-only", path], None))

def folder_for(path):
    d = os.path.dirname(path)
    while d.startswith(root) and d not in folder_flags:
        d = os.path.dirname(d)
    return folder_flags.get(d)

skip_dirs = {os.path.join(root, p) for p in (".git", "build")}
for dirpath, dirnames, filenames in os.walk(root):
    dirnames[:] = [n for n in dirnames if os.path.join(dirpath, n) not in skip_dirs and not n.startswith("build")]
    for name in filenames:
        if not name.endswith((".h", ".hpp")):
            continue
        path = os.path.join(dirpath, name)
        f = folder_for(path)
        if f is None:
            continue
        jobs_list.append((path, f + ["-fsyntax-only", "-x", "c++", "-"], '#include "%s"\n' % path))

if only:
    jobs_list = [j for j in jobs_list if j[0] in only]

def run(job):
    path, cmd, stdin = job
    p = subprocess.run(cmd, input=stdin, capture_output=True, text=True, cwd=build)
    return path, p.returncode, p.stderr

failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for path, rc, err in pool.map(run, jobs_list):
        if rc != 0:
            failed += 1
            print("FAILED " + os.path.relpath(path, root))
            print("\n".join([l for l in err.splitlines() if "error" in l][:5]))
print("%d files checked, %d failed" % (len(jobs_list), failed))
sys.exit(1 if failed else 0)
EOF
