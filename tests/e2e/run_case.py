#!/usr/bin/env python3
"""Runs one end-to-end case of tarno and compares what it printed.

A case is a folder:
  args          command-line arguments, one line, split like a shell would
  env           extra environment, KEY=VALUE per line
  stdin         standard input (without a pseudo-terminal)
  pty           a dialogue under a pseudo-terminal, one step per line:
                  send TEXT     type TEXT and a newline
                  keys TEXT     type TEXT with backslash escapes (\\x10 is Ctrl-P), no newline
                  wait TEXT     wait until the screen so far contains TEXT
                  signal NAME   send SIGINT, SIGQUIT, ... to the process
                  eof           type end of input (Ctrl-D)
  files/        copied into the fresh working directory first
  expected.out  standard output (under a pty: everything on the terminal)
  expected.err  standard error (missing: must be empty)
  expected.status  exit status (missing: 0)
The program runs with LANG=C, TERM=dumb, COLUMNS=250 and HOME set to the working
directory, plus the variables of env.
In args, env and the expected files @TMP@ stands for the working directory and
@SRC@ for the source tree.
"""
import difflib, os, pty, select, shlex, shutil, signal, subprocess, sys, tempfile, time

TIMEOUT = 30


def read(path, default=None):
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            return f.read()
    except FileNotFoundError:
        return default


def expand(text, tmp, src):
    return text.replace("@TMP@", tmp).replace("@SRC@", src)


def run_plain(binary, args, env, stdin, cwd):
    proc = subprocess.run([binary] + args, input=(stdin or "").encode("utf-8", "surrogateescape"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, cwd=cwd,
                          timeout=TIMEOUT)
    return (proc.stdout.decode("utf-8", "surrogateescape"),
            proc.stderr.decode("utf-8", "surrogateescape"), proc.returncode)


def run_pty(binary, args, env, script, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execve(binary, [binary] + args, env)
    out = bytearray()
    deadline = time.time() + TIMEOUT

    def pump(until=None, seconds=0.2):
        end = time.time() + seconds
        while time.time() < deadline:
            if until is not None and until in out:
                return True
            if until is None and time.time() > end:
                return True
            r, _, _ = select.select([fd], [], [], 0.05)
            if r:
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    return until is None
                if not data:
                    return until is None
                out.extend(data)
        return False

    pump()
    for line in script.splitlines():
        if not line.strip():
            continue
        verb, _, rest = line.partition(" ")
        if verb == "send":
            os.write(fd, rest.encode() + b"\n")
            pump()
        elif verb == "keys":
            os.write(fd, rest.encode().decode("unicode_escape").encode("latin-1"))
            pump()
        elif verb == "wait":
            if not pump(rest.encode()):
                out.extend(b"\n<<timed out waiting for: " + rest.encode() + b">>\n")
                break
        elif verb == "signal":
            os.kill(pid, getattr(signal, "SIG" + rest.strip()))
            pump()
        elif verb == "eof":
            os.write(fd, b"\x04")
            pump()
        else:
            raise SystemExit("unknown pty step: " + line)
    while True:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if time.time() > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            status = -1
            break
        pump(seconds=0.05)
    pump(seconds=0.1)
    os.close(fd)
    code = os.waitstatus_to_exitcode(status) if status != -1 else -1
    text = out.decode("utf-8", "surrogateescape").replace("\r\n", "\n")
    return text, "", code


def main():
    binary, case = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    src = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    tmp = tempfile.mkdtemp(prefix="tarno-e2e-")
    try:
        if os.path.isdir(os.path.join(case, "files")):
            shutil.copytree(os.path.join(case, "files"), tmp, dirs_exist_ok=True)
        # A wide screen, so that the line editor echoes long statements whole.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp, "LANG": "C",
               "TERM": "dumb", "COLUMNS": "250"}
        for line in (read(os.path.join(case, "env"), "") or "").splitlines():
            if "=" in line:
                key, _, value = line.partition("=")
                env[key] = expand(value, tmp, src)
        args = [expand(a, tmp, src) for a in shlex.split(read(os.path.join(case, "args"), "") or "")]
        script = read(os.path.join(case, "pty"))
        if script is not None:
            out, err, code = run_pty(binary, args, env, script, tmp)
        else:
            out, err, code = run_plain(binary, args, env, read(os.path.join(case, "stdin")), tmp)
        failed = False
        for name, got in (("expected.out", out), ("expected.err", err)):
            want = expand(read(os.path.join(case, name), ""), tmp, src)
            if got != want:
                failed = True
                print(f"--- {name} differs:")
                sys.stdout.writelines(difflib.unified_diff(
                    want.splitlines(True), got.splitlines(True), "expected", "actual"))
                print()
        want_code = int((read(os.path.join(case, "expected.status"), "0") or "0").strip())
        if code != want_code:
            failed = True
            print(f"--- exit status {code}, expected {want_code}")
        return 1 if failed else 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
