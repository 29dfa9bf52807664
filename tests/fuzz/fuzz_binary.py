#!/usr/bin/env python3
"""Fuzzes the tarno program as a user meets it: random sessions piped into
its standard input, one after the other, until the time is up.

    tests/fuzz/fuzz_binary.py BUILD_DIR SECONDS

BUILD_DIR is a build with -DTARNO_SANITIZE=ON (run_fuzz.sh runs this as the
target "tarno"). Each session is in one of the two syntaxes: a program file of
random facts and rules is consulted, evaluated and asked, among random sys
commands, queries, typed facts and lines of mixed-up tokens. A session whose
run reports a sanitizer error, dies of a signal or ends with an unexpected
status is kept in BUILD_DIR/tests/fuzz/artifacts/tarno-N/ (the program file,
the piped input as `stdin`, the arguments as `args` and the output as `log`);
run it again there with
    BUILD_DIR/tarno $(cat args) < stdin
A session that is still running after its time limit is kept the same way
but only counted: random recursive rules may derive without end. Sessions run
in a scratch folder with the bundled configuration; nothing is fetched from
the network and no browser is started.
"""
import os, random, re, resource, shutil, subprocess, sys, tempfile, time

SESSION_SECONDS = 30
OBJECTS = ["ann", "bob", "cid", "dan", "o1", "o2"]
CLASSES = ["person", "man", "woman", "thing"]
METHODS = ["kid", "age", "name", "friend", "next", "m"]
PREDICATES = ["p", "q", "r"]
VARIABLES = ["X", "Y", "Z", "W"]
VALUES = ["0", "1", "42", "-7", "2.5", '"a"', '"x y"', '""', '"file:b.xml"']
SYS_COMMANDS = [
    "sys.eval.", "sys.eval.", "sys.forgetIDB.", "sys.forgetProgram.", "sys.showProgram.", "sys.help.",
    "sys.echo@(\"e\").", "sys.echo@(1, \"two\").", "sys.prn.style@(\"instance\").", "sys.prn.style@(\"bound\").",
    "sys.prn.style@(\"resultSet\").", "sys.prn.mode@(\"poor\").", "sys.prn.mode@(\"const\").",
    "sys.prn.mode@(\"first\").", "sys.prn.mode@(\"best\").", "sys.prn.annotatedLiterals@(\"off\").",
    "sys.prn.clear.", "sys.ev.mode@(\"naive\").", "sys.ev.debugOn.", "sys.ev.debugOff.", "sys.debugOn.",
    "sys.debugOff.", "sys.centralTimer.start.", "sys.centralTimer.stop.", "sys.centralStatistic.print.",
    "sys.consult@(\"prog.flp\").", "sys.load@(\"facts.flp\").", "sys.consult@(\"missing.flp\").",
    "sys.errorChannel.setStream@(sys.devnul).", "sys.errorChannel.resetStream.", "sys.theOMAccess.help.",
    "sys.om.help.", "sys.remove@(\"nothing\").", "sys[blk -> sys.classBlock.new@(sys, \"?- sys.eval.\\n\")].",
    "sys.blk.doIt.", "sys.nope.", "sys.", "sys.echo@(",
]
TOKENS = ["isa", "subcl", ":", "::", "->", "->>", "=>", "=>>", "[", "]", "(", ")", ",", ";", "and", "or", "not",
          ":-", ".", "@", "X", "ann", "p", "\"s\"", "42", "//", "/", "!", "text()", "sys", "?-", "%", "|", "{", "}"]


def term(rng, depth=0):
    roll = rng.random()
    if roll < 0.5 or depth > 2:
        return rng.choice(OBJECTS)
    if roll < 0.75:
        return rng.choice(VALUES)
    if roll < 0.9:
        return "f(" + ", ".join(term(rng, depth + 1) for _ in range(rng.randint(1, 2))) + ")"
    return term(rng, depth + 1) + "." + rng.choice(METHODS)


def argument(rng, variables):
    return rng.choice(variables) if variables and rng.random() < 0.6 else term(rng)


class Syntax:
    """The forms of one syntax; karmin is the plain F-Logic of -karmin."""

    def __init__(self, karmin):
        self.karmin = karmin
        self.member = " : " if karmin else " isa "
        self.subclass = " :: " if karmin else " subcl "
        self.set_arrow = "->>" if karmin else "->"
        self.joint = "; " if karmin else " and "

    def molecule(self, rng, variables):
        host = argument(rng, variables)
        roll = rng.random()
        if roll < 0.2:
            return host + self.member + (rng.choice(variables) if variables and rng.random() < 0.3
                                         else rng.choice(CLASSES))
        if roll < 0.3:
            return rng.choice(CLASSES) + self.subclass + rng.choice(CLASSES)
        if roll < 0.45:
            name = rng.choice(PREDICATES)
            return name + "(" + ", ".join(argument(rng, variables) for _ in range(rng.randint(1, 2))) + ")"
        if roll < 0.5:
            return argument(rng, variables) + " = " + argument(rng, variables)
        slots = []
        for _ in range(rng.randint(1, 2)):
            method = rng.choice(METHODS)
            if rng.random() < 0.2:
                method += "@(" + argument(rng, variables) + ")"
            arrow = rng.choice(["->", self.set_arrow]) if rng.random() < 0.9 else rng.choice(["=>", "=>>"])
            slots.append(method + " " + arrow + " " + argument(rng, variables))
        return host + "[" + self.joint.join(slots) + "]"

    def fact(self, rng):
        return self.molecule(rng, []) + "."

    def rule(self, rng):
        body_vars = rng.sample(VARIABLES, rng.randint(1, 3))
        body = [self.molecule(rng, body_vars) for _ in range(rng.randint(1, 3))]
        if rng.random() < 0.15:
            body.append("not " + self.molecule(rng, body_vars))
        return self.molecule(rng, body_vars) + " :- " + ", ".join(body) + "."

    def query(self, rng):
        if not self.karmin and rng.random() < 0.1:
            return rng.choice(["//book/title -> T.", "//* -> X.", "X.export@(m, \"out.xml\").",
                               "//a[@b = 1]/c -> Y."])
        variables = rng.sample(VARIABLES, rng.randint(0, 2))
        return ", ".join(self.molecule(rng, variables) for _ in range(rng.randint(1, 2))) + "."


def garbage(rng):
    return " ".join(rng.choice(TOKENS) for _ in range(rng.randint(1, 12)))


def session(rng, folder):
    """Writes the session's files into folder; answers its arguments and input."""
    syntax = Syntax(rng.random() < 0.5)
    with open(os.path.join(folder, "prog.flp"), "w") as program:
        for _ in range(rng.randint(3, 40)):
            program.write((syntax.rule(rng) if rng.random() < 0.35 else syntax.fact(rng)) + "\n")
    with open(os.path.join(folder, "facts.flp"), "w") as facts:
        for _ in range(rng.randint(1, 10)):
            facts.write(syntax.fact(rng) + "\n")
    with open(os.path.join(folder, "b.xml"), "w") as document:
        document.write("<lib><book year='1999'><title>T1</title></book></lib>\n")
    lines = ["sys.consult@(\"prog.flp\").", "sys.eval."]
    for _ in range(rng.randint(5, 60)):
        roll = rng.random()
        if roll < 0.35:
            lines.append(syntax.query(rng))
        elif roll < 0.65:
            lines.append(rng.choice(SYS_COMMANDS))
        elif roll < 0.8:
            text = (syntax.rule(rng) if rng.random() < 0.3 else syntax.fact(rng)).replace("\"", "\\\"")
            lines.append("sys.interpreteLine@(\"" + text + "\").")
        elif roll < 0.85 and not syntax.karmin:
            lines.append("sys.interpreteLine@(\"\\\"file:b.xml\\\" isa url. \\\"file:b.xml\\\".parse@(xml).\").")
        elif roll < 0.95:
            lines.append(garbage(rng))
        else:
            lines.append(syntax.fact(rng)[:-1])  # a statement that goes on over the next line
    return (["-karmin"] if syntax.karmin else []), "\n".join(lines) + "\n"


FAULT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|AddressSanitizer:DEADLYSIGNAL")


def main():
    build, seconds = os.path.abspath(sys.argv[1]), float(sys.argv[2])
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    binary = os.path.join(build, "tarno")
    artifacts = os.path.join(build, "tests", "fuzz", "artifacts")
    os.makedirs(artifacts, exist_ok=True)
    env = {"PATH": "/nonexistent", "LANG": "C", "TERM": "dumb",
           "TARNOCFG": os.path.join(source, "config", "tarno.cfg"),
           "KARMINCFG": os.path.join(source, "config", "tarno.cfg"),
           "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0"),
           "UBSAN_OPTIONS": os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")}

    def limits():
        # Instrumented frames are large: the accepted nesting depths need room.
        _, hard = resource.getrlimit(resource.RLIMIT_STACK)
        wanted = 64 << 20
        resource.setrlimit(resource.RLIMIT_STACK, (wanted if hard == resource.RLIM_INFINITY else min(wanted, hard), hard))

    rng = random.Random(int(time.time() * 1000))
    end = time.time() + seconds
    runs = faults = slow = 0
    while time.time() < end:
        folder = tempfile.mkdtemp(prefix="tarno-fuzz-")
        try:
            args, stdin = session(rng, folder)
            history = os.path.join(folder, "tarno.his")
            open(history, "w").close()
            env["HOME"] = folder
            env["TARNOHIS"] = env["KARMINHIS"] = history
            kept = None
            try:
                proc = subprocess.run([binary] + args, input=stdin.encode(), cwd=folder, env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, preexec_fn=limits,
                                      timeout=min(SESSION_SECONDS, max(1.0, end - time.time() + 5)))
                log = proc.stdout.decode("utf-8", "replace")
                if FAULT.search(log) or proc.returncode < 0 or proc.returncode not in (0, 1, 2):
                    faults += 1
                    kept = "fault"
            except subprocess.TimeoutExpired as expired:
                log = (expired.stdout or b"").decode("utf-8", "replace")
                slow += 1
                kept = "slow" if time.time() < end else None
            runs += 1
            if kept:
                target = os.path.join(artifacts, f"tarno-{kept}-{runs}-{os.getpid()}")
                shutil.copytree(folder, target)
                with open(os.path.join(target, "stdin"), "w") as f:
                    f.write(stdin)
                with open(os.path.join(target, "args"), "w") as f:
                    f.write(" ".join(args) + "\n")
                with open(os.path.join(target, "log"), "w") as f:
                    f.write(log)
                print(f"{kept}: {target}", flush=True)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print(f"tarno: {runs} sessions, {faults} with a fault, {slow} still running after {SESSION_SECONDS}s")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
