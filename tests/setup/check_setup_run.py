#!/usr/bin/env python3
"""Checks what `setup.sh run` does, with stand-ins for the package query, the
build tool and tarno itself, so that nothing is installed or built: it builds
the tarno target alone, shows the build's progress but not the compilers'
warnings, stops on a failed build with its errors, and starts tarno with the
bundled configuration and history file in both syntaxes (TARNOCFG/TARNOHIS
for the default syntax, KARMINCFG/KARMINHIS for -karmin) unless they are set.

usage: check_setup_run.py SOURCE_DIR
"""
import os, shutil, subprocess, sys, tempfile

STUBS = {
    # Every package counts as installed.
    "dpkg-query": "#!/bin/sh\nprintf 'install ok installed'\n",
    # Records its arguments; a build prints status lines and a warning, and
    # fails when the file "fail" exists.
    "cmake": """#!/bin/sh
echo "$*" >> "$SETUP_CHECK/cmake.calls"
case " $* " in *" --build "*)
  echo "[1/2] Building CXX object a.o"
  echo "a.cpp:1:1: warning: unused variable" >&2
  if [ -e "$SETUP_CHECK/fail" ]; then echo "a.cpp:2:1: error: expected ';'" >&2; exit 1; fi
  echo "[2/2] Linking CXX executable tarno";;
esac
""",
}

# The stand-in for tarno: what it was started with.
TARNO = """#!/bin/sh
echo "tarno $*"
for v in TARNOCFG TARNOHIS KARMINCFG KARMINHIS; do eval "echo $v=\\${$v-unset}"; done
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def run(here, args, extra_env=None):
    env = {"PATH": os.path.join(here, "stubs") + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
           "SETUP_CHECK": here, "HOME": here}
    env.update(extra_env or {})
    proc = subprocess.run([os.path.join(here, "setup.sh"), "run"] + args, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600)
    return proc.returncode, proc.stdout, proc.stderr


def main():
    source = sys.argv[1]
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append(f"{what}:\n  got:  {got!r}\n  want: {want!r}")

    here = tempfile.mkdtemp(prefix="tarno-setup-")
    try:
        shutil.copy(os.path.join(source, "setup.sh"), here)
        for name, text in STUBS.items():
            write(os.path.join(here, "stubs", name), text)
        write(os.path.join(here, "build", "release", "tarno"), TARNO)
        cfg, his = os.path.join(here, "config", "tarno.cfg"), os.path.join(here, "config", "tarno.his")

        for syntax in ([], ["-karmin"]):
            code, out, err = run(here, syntax + ["prog.flp"])
            expect(f"exit status {syntax}", code, 0)
            expect(f"output {syntax}", out,
                   "[1/2] Building CXX object a.o\n[2/2] Linking CXX executable tarno\n"
                   f"tarno {' '.join(syntax + ['prog.flp'])}\n"
                   f"TARNOCFG={cfg}\nTARNOHIS={his}\nKARMINCFG={cfg}\nKARMINHIS={his}\n")
            expect(f"standard error {syntax}", err, "")
        with open(os.path.join(here, "cmake.calls")) as f:
            builds = [line.split() for line in f if "--build" in line.split()]
        expect("every build names the tarno target alone",
               all(b[b.index("--target") + 1:] == ["tarno"] for b in builds if "--target" in b)
               and all("--target" in b for b in builds), True)

        # Variables already set are kept.
        code, out, _ = run(here, ["-karmin"], {"KARMINCFG": "/my.cfg", "TARNOHIS": "/my.his"})
        expect("set variables", out.splitlines()[-4:],
               [f"TARNOCFG={cfg}", "TARNOHIS=/my.his", "KARMINCFG=/my.cfg", f"KARMINHIS={his}"])

        # A failed build shows what the build printed and starts nothing.
        write(os.path.join(here, "fail"), "")
        code, out, err = run(here, [])
        expect("failed build: exit status", code, 1)
        expect("failed build: output", out, "[1/2] Building CXX object a.o\n")
        expect("failed build: errors", err,
               "a.cpp:1:1: warning: unused variable\na.cpp:2:1: error: expected ';'\n"
               f"setup: the build failed; its whole output is in {here}/build/release/build.log\n")
    finally:
        shutil.rmtree(here, ignore_errors=True)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
