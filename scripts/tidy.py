#!/usr/bin/env python3
# clang-tidy over every source of the tree's folders, one folder's sources read as one unit.
#   python3 scripts/tidy.py BUILD_DIR JOBS FOLDER...
# BUILD_DIR holds the normal build's compile database. Most of clang-tidy's time goes to walking
# the headers a source includes (the standard library's, the toolkit's, Eigen's, Boost's), not
# the source's own code; a folder's sources compiled with the same flags are therefore checked
# together, as one file that includes each of them (BUILD_DIR/tidy/<folder>/unit-<n>.cpp), and
# each header is walked once per folder instead of once per source. A unit that does not compile
# as one file (two sources with a local constant or helper of the same name) is split in halves
# until each part does; a unit with a finding is checked again source by source, and those runs
# decide, so that every finding is the one a run over the single source reports.
# Exit status 0 when there is no finding; the full output goes to BUILD_DIR/tidy.log.
import collections
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys

TIDY = "clang-tidy-14"
# The build's GCC warning options that clang does not know (such as -Wno-restrict).
EXTRA = ["--quiet", "--extra-arg=-Wno-unknown-warning-option"]


def compile_flags(entry):
    """The entry's compiler command without its source, output and dependency-file arguments."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    flags, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg not in ("-c", "-MD", "-MMD", entry["file"]):
            flags.append(arg)
    return flags


def run(args):
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


def main():
    build, jobs, folders = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    source = os.getcwd()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)

    # The sources directly in each folder, grouped by folder and identical flags.
    units = collections.defaultdict(list)
    for entry in database:
        path = os.path.relpath(entry["file"], source)
        folder, _, name = path.partition("/")
        if folder in folders and "/" not in name and name.endswith(".cpp"):
            flags = compile_flags(entry)
            units[(folder, tuple(flags), entry["directory"])].append(entry["file"])

    # Each unit in BUILD_DIR/tidy/<folder>/, beside a copy of the folder's .clang-tidy, so that
    # the unit is checked with its folder's configuration. One database lists every unit.
    root = os.path.join(build, "tidy")
    shutil.rmtree(root, ignore_errors=True)
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        config = os.path.join(source, folder, ".clang-tidy")
        if os.path.exists(config):
            shutil.copy(config, os.path.join(root, folder, ".clang-tidy"))
    unit_database = []
    counter = collections.Counter()

    def write_unit(folder, flags, directory, files):
        counter[folder] += 1
        unit = os.path.join(root, folder, f"unit-{counter[folder]}.cpp")
        with open(unit, "w", encoding="utf-8") as f:
            for file in files:
                f.write(f'#include "{file}"  // NOLINT(bugprone-suspicious-include)\n')
        command = " ".join(shlex.quote(a) for a in [*flags, "-c", unit, "-o", "/dev/null"])
        unit_database.append({"directory": directory, "command": command, "file": unit})
        # Replaced whole, as a unit's clang-tidy may be reading it.
        with open(os.path.join(root, "compile_commands.new"), "w", encoding="utf-8") as f:
            json.dump(unit_database, f, indent=1)
        os.replace(os.path.join(root, "compile_commands.new"),
                   os.path.join(root, "compile_commands.json"))
        return unit

    log, failed = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        pending = {}

        def submit(key, files, single=False):
            if single:
                args = [TIDY, *EXTRA, "-p", build, files[0]]
            else:
                args = [TIDY, *EXTRA, "-p", root, write_unit(*key, files)]
            pending[pool.submit(run, args)] = (key, files, single)

        # The largest units first, so that the last one to finish is a small one.
        for key, files in sorted(units.items(), key=lambda unit: -len(unit[1])):
            submit(key, sorted(files))
        while pending:
            done, _ = concurrent.futures.wait(pending, return_when="FIRST_COMPLETED")
            for future in done:
                key, files, single = pending.pop(future)
                status, output = future.result()
                log.append(f"== {' '.join(files)}: status {status}\n{output}")
                if status == 0:
                    continue
                if single:
                    failed.append(output)
                elif "[clang-diagnostic-error]" in output and len(files) > 1:
                    # Two sources that do not compile as one file: each half on its own.
                    half = len(files) // 2
                    submit(key, files[:half])
                    submit(key, files[half:])
                else:
                    for file in files:
                        submit(key, [file], single=True)

    with open(os.path.join(build, "tidy.log"), "w", encoding="utf-8") as f:
        f.write("\n".join(log))
    print(f"clang-tidy: {sum(len(files) for files in units.values())} sources in"
          f" {len(unit_database)} units")
    if failed:
        findings = sorted({line for output in failed for line in output.splitlines()
                           if "warning:" in line or "error:" in line})
        print("\n".join(findings))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
