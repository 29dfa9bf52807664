#!/usr/bin/env python3
"""Runs one end-to-end case of tarno and compares what it printed.

A case is a folder:
  args          command-line arguments, one line, split like a shell would
  env           extra environment, KEY=VALUE per line; a line KEY alone removes KEY
  stdin         standard input (without a pseudo-terminal)
  pty           a dialogue under a pseudo-terminal, one step per line:
                  send TEXT     type TEXT and a newline
                  keys TEXT     type TEXT with backslash escapes (\\x10 is Ctrl-P), no newline
                  wait TEXT     wait until TEXT shows on the screen after what the
                                wait before it found
                  signal NAME   send SIGINT, SIGQUIT, ... to the process
                  eof           type end of input (Ctrl-D)
  transcript    statements and the output of each, in place of stdin and the
                expected files (see README.md)
  files/        copied into the fresh working directory first
  generate.py   run by Python in the working directory after files/ is
                copied, to write inputs too large to keep in the tree
  servers       test servers started before tarno and stopped after it, one a
                line: "http DIR" (tests/support/canned_http.py) or "ftp DIR"
                (tests/support/ftp_server.py), DIR relative to the case;
                @HTTPPORT@ and @FTPPORT@ stand for their ports, also in the
                files copied from files/
  expected.out  standard output (under a pty: everything on the terminal)
  expected.err  standard error (missing: must be empty)
  expected.status  exit status (missing: 0)
  expected.files/  files the run must leave in its working directory, compared
                like the expected output
  expected.listing  every name in the working directory once the run is
                over, one a line, sorted (missing: not compared)
  limits        bounds the program runs under, one a line: "memory MIB" (its
                address space) or "cpu SECONDS" (its processor time); past
                either it fails instead of taking the machine
The working directory holds tarno.cfg, a copy of the bundled configuration
config/tarno.cfg, and an empty tarno.his, unless files/ brings its own. The program runs with LANG=C, TERM=dumb, COLUMNS=250, HOME set
to the working directory, TARNOCFG and KARMINCFG to its tarno.cfg and
TARNOHIS and KARMINHIS to its tarno.his, changed by the lines of env.
In args, env, the transcript and the expected files @TMP@ stands for the
working directory and @SRC@ for the source tree; in the transcript and the
expected files @PID@ stands for the process id of tarno. In the transcript and the
expected files @SECONDS@ stands for any time as the timers write it
("0.00sec", "1min2.50sec", ...), @PID@ for any process id (the number in
the names of temporary files), @ROWS@ for any text, as many answer rows as
a cancelled printing wrote before it stopped, and @ROUND@ for the number of
the round at which an evaluation stopped.
"""
import difflib, os, pty, re, resource, select, shlex, shutil, signal, subprocess, sys, tempfile, time

# Far above what any case takes, so that only a run that hangs meets it,
# however loaded the machine is.
TIMEOUT = 600


def read(path, default=None):
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            return f.read()
    except FileNotFoundError:
        return default


PORTS = {}  # "@HTTPPORT@" and "@FTPPORT@" once the case's servers run


def expand_ports(text):
    for marker, port in PORTS.items():
        text = text.replace(marker, port)
    return text


def expand(text, tmp, src):
    return expand_ports(text.replace("@TMP@", tmp).replace("@SRC@", src))


SERVERS = {"http": ("canned_http.py", "@HTTPPORT@"), "ftp": ("ftp_server.py", "@FTPPORT@")}


def start_servers(case, src):
    """Starts the servers the case names; answers their processes."""
    procs = []
    for line in (read(os.path.join(case, "servers"), "") or "").splitlines():
        if not line.strip():
            continue
        kind, _, folder = line.partition(" ")
        script, marker = SERVERS[kind]
        proc = subprocess.Popen(["/usr/bin/python3", os.path.join(src, "tests", "support", script),
                                 os.path.join(case, folder.strip())], stdout=subprocess.PIPE)
        procs.append(proc)
        PORTS[marker] = proc.stdout.readline().decode().strip()
    return procs


SECONDS = "@SECONDS@"
# What the markers of variable output stand for in the expected texts.
VARIABLE = {SECONDS: r"(?:\d+d)?(?:\d+h)?(?:\d+min)?\d+\.\d\dsec", "@PID@": r"\d+", "@ROWS@": r"[\s\S]*?",
            "@ROUND@": r"\d+"}
VARIABLE_SPLIT = re.compile("(" + "|".join(re.escape(marker) for marker in VARIABLE) + ")")


def matches(got, want):
    """Whether the output is the expected one, @SECONDS@ standing for any time,
    @PID@ for any process id, @ROWS@ for any text and @ROUND@ for any round."""
    parts = VARIABLE_SPLIT.split(want)
    if len(parts) == 1:
        return got == want
    pattern = "".join(VARIABLE.get(part) or re.escape(part) for part in parts)
    return re.fullmatch(pattern, got) is not None


BOUNDS = None  # sets the case's limits in the child process, once read


def limiter(case):
    """The function that sets the case's limits in the child, or None."""
    bounds = []
    for line in (read(os.path.join(case, "limits"), "") or "").splitlines():
        if not line.strip():
            continue
        kind, value = line.split()
        if kind == "memory":
            bounds.append((resource.RLIMIT_AS, int(value) * 1024 * 1024))
        elif kind == "cpu":
            bounds.append((resource.RLIMIT_CPU, int(value)))
        else:
            raise SystemExit("limits: unknown bound: " + line)
    if not bounds:
        return None

    def apply():
        for which, value in bounds:
            resource.setrlimit(which, (value, value))
    return apply


PID = ["@PID@", None]  # the marker and the process id of the run


def run_plain(binary, args, env, stdin, cwd, merged=False):
    with subprocess.Popen([binary] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT if merged else subprocess.PIPE,
                          env=env, cwd=cwd, preexec_fn=BOUNDS) as proc:
        PID[1] = str(proc.pid)
        try:
            stdout, stderr = proc.communicate((stdin or "").encode("utf-8", "surrogateescape"), timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            proc.kill()
            raise
    return (stdout.decode("utf-8", "surrogateescape"),
            (stderr or b"").decode("utf-8", "surrogateescape"), proc.returncode)


STATEMENT = "> "
COMMENT = "## "
PROMPT = "?- "


def parse_transcript(text):
    """The statements of a transcript and the output expected after each."""
    records = []
    for line in text.splitlines(True):
        if line.startswith(COMMENT) or line.rstrip("\n") == COMMENT.rstrip():
            continue
        if line.startswith(STATEMENT):
            records.append([line[len(STATEMENT):].rstrip("\n"), ""])
        elif records:
            records[-1][1] += line
        elif line.strip():
            raise SystemExit("transcript: output before the first statement: " + line)
    return records


def transcript_text(records):
    """The echo of each statement at the prompt followed by its output."""
    return "".join(f"?- {statement}\n{output}" for statement, output in records)


def run_transcript(binary, args, env, records, cwd):
    """Runs the statements in one session, standard error merged into standard
    output, and answers the session as a transcript (from the first statement's
    echo on, without the farewell at the end of input) and the exit status. An
    output that does not end its last line reads as if it did."""
    stdin = "".join(statement + "\n" for statement, _ in records)
    out, _, code = run_plain(binary, args, env, stdin, cwd, merged=True)
    actual, position, previous = [], None, None
    for statement, _ in records:
        echo = f"?- {statement}\n"
        found = out.find(echo, 0 if position is None else position)
        if found < 0:
            break
        if previous is not None:
            actual.append([previous, out[position:found]])
        previous, position = statement, found + len(echo)
    if previous is not None:
        # The session ends at the prompt that met the end of input.
        end = out.rfind(PROMPT, position)
        actual.append([previous, out[position:end if end >= 0 else len(out)]])
    for record in actual:
        if record[1] and not record[1].endswith("\n"):
            record[1] += "\n"
    return (transcript_text(actual) if actual else out), code


def run_pty(binary, args, env, script, cwd):
    pid, fd = pty.fork()
    PID[1] = str(pid)
    if pid == 0:
        os.chdir(cwd)
        if BOUNDS:
            BOUNDS()
        os.execve(binary, [binary] + args, env)
    out = bytearray()
    deadline = time.time() + TIMEOUT

    seen = [0]

    def pump(until=None, seconds=0.2):
        end = time.time() + seconds
        while time.time() < deadline:
            if until is not None:
                at = out.find(until, seen[0])
                if at >= 0:
                    seen[0] = at + len(until)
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
    servers = []
    global BOUNDS
    BOUNDS = limiter(case)
    try:
        servers = start_servers(case, src)
        if os.path.isdir(os.path.join(case, "files")):
            shutil.copytree(os.path.join(case, "files"), tmp, dirs_exist_ok=True)
        for folder, _, names in os.walk(tmp) if PORTS else ():
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    data = f.read()
                for marker, port in PORTS.items():
                    data = data.replace(marker.encode(), port.encode())
                with open(path, "wb") as f:
                    f.write(data)
        generator = os.path.join(case, "generate.py")
        if os.path.isfile(generator):
            subprocess.run([sys.executable, generator], cwd=tmp, check=True)
        if not os.path.exists(os.path.join(tmp, "tarno.cfg")):
            shutil.copyfile(os.path.join(src, "config", "tarno.cfg"), os.path.join(tmp, "tarno.cfg"))
        if not os.path.exists(os.path.join(tmp, "tarno.his")):
            open(os.path.join(tmp, "tarno.his"), "w").close()
        # A wide screen, so that the line editor echoes long statements whole.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": tmp, "LANG": "C",
               "TERM": "dumb", "COLUMNS": "250"}
        for mode in ("TARNO", "KARMIN"):
            env[mode + "CFG"] = os.path.join(tmp, "tarno.cfg")
            env[mode + "HIS"] = os.path.join(tmp, "tarno.his")
        for line in (read(os.path.join(case, "env"), "") or "").splitlines():
            if "=" in line:
                key, _, value = line.partition("=")
                env[key] = expand(value, tmp, src)
            elif line.strip():
                env.pop(line.strip(), None)
        args = [expand(a, tmp, src) for a in shlex.split(read(os.path.join(case, "args"), "") or "")]
        script = read(os.path.join(case, "pty"))
        transcript = read(os.path.join(case, "transcript"))
        if transcript is not None:
            records = parse_transcript(expand(transcript, tmp, src))
            out, code = run_transcript(binary, args, env, records, tmp)
            compared = (("transcript", out, transcript_text(records)),)
        else:
            if script is not None:
                out, err, code = run_pty(binary, args, env, script, tmp)
            else:
                out, err, code = run_plain(binary, args, env, expand_ports(read(os.path.join(case, "stdin"), "")), tmp)
            compared = tuple((name, got, expand(read(os.path.join(case, name), ""), tmp, src))
                             for name, got in (("expected.out", out), ("expected.err", err)))
        # Files the run must leave in the working directory.
        expected_files = os.path.join(case, "expected.files")
        for folder, _, names in os.walk(expected_files):
            for name in sorted(names):
                path = os.path.relpath(os.path.join(folder, name), expected_files)
                compared += ((path, read(os.path.join(tmp, path), "(missing)"),
                              expand(read(os.path.join(expected_files, path)), tmp, src)),)
        # Everything the run leaves, temporary files included.
        listing = read(os.path.join(case, "expected.listing"))
        if listing is not None:
            compared += (("expected.listing", "".join(name + "\n" for name in sorted(os.listdir(tmp))), listing),)
        compared = tuple((name, got, want.replace(*PID)) for name, got, want in compared)
        failed = False
        for name, got, want in compared:
            if not matches(got, want):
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
        for proc in servers:
            proc.kill()
            proc.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
