#!/usr/bin/env python3
"""Saves an object base, forgets it, loads the save and saves again: both
saves must hold the same facts (in any order).

    tests/roundtrip/save_round_trip.py --tarno BIN [--seed N] [--count K] [--keep DIR]

Each session is random (seed N, N+1, ... N+K-1), in one of the two syntaxes:
a consulted program of facts and rules (objects, function terms, paths,
equalities, signatures, predicates, sometimes a document) is evaluated, then
    sys.om.saveAs@("first.flp"). sys.forgetIDB. sys.load@("first.flp").
    sys.om.saveAs@("second.flp").
Before them, every run tries the fixed programs of CASES, saves that once did
not read back. A session whose saves differ, or whose run dies or reports a
sanitizer error, is a failure; its files are kept under DIR (default: a
temporary folder) to be run again by hand. A session still running after its
time limit (a random recursive rule may derive without end) is only counted.
"""
import argparse, os, random, re, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz"))
import fuzz_binary  # noqa: E402  (the random facts and rules of both syntaxes)

SESSION_SECONDS = 60
SAVE = ['sys.om.saveAs@("first.flp").', "sys.forgetIDB.", 'sys.load@("first.flp").',
        'sys.om.saveAs@("second.flp").']
DOCUMENT = '"file:b.xml" isa url. "file:b.xml".parse@(xml).'
# Programs whose saves once differed: (name, -karmin?, program).
CASES = [
    # A subclass cycle makes its classes one object, which is its own
    # subclass without a fact that says so.
    ("subclass cycle", True, "thing :: man.\nman :: person.\nperson :: thing.\nf(o) : man.\n"),
    ("class equated to its superclass", True, "a :: b.\nb :: c.\nx : a.\na = c.\n"),
    ("subclass cycle, default syntax", False, "thing subcl man.\nman subcl person.\nperson subcl thing.\n"),
    ("text node member of itself", True, "text() : text().\n"),
    ("merged paths and function terms", False,
     "c[m -> c]. c[m -> z]. y[k -> c]. y[k -> e]. c[k -> e]. c[k -> b]. f(y) = y. z[n -> y]. z[n -> z].\n"
     "f(f(e).n, y) = c.n.\n"),
    # A path object that a second method of its host also holds is written
    # through the method it was made with, whatever order a load files them in.
    ("path object held by two methods", True,
     "o2[next =>> f(\"file:b.xml\"); kid@(0) -> f(o2)].\nf(ann, o2.friend)[age -> cid].\n"
     "cid[next -> cid.friend; name ->> o2.age].\n"),
]
FAULT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|AddressSanitizer:DEADLYSIGNAL")


def program(rng, syntax):
    """A program of random facts and rules, with merges, terms and paths."""
    lines = []
    for _ in range(rng.randint(3, 30)):
        roll = rng.random()
        if roll < 0.25:
            lines.append(syntax.rule(rng))
        elif roll < 0.4:
            # Equalities between terms and paths make merged names.
            lines.append(fuzz_binary.term(rng) + " = " + fuzz_binary.term(rng) + ".")
        else:
            lines.append(syntax.fact(rng))
    if not syntax.karmin and rng.random() < 0.2:
        lines.append(DOCUMENT)
    return "\n".join(lines) + "\n"


def top_level(text):
    """The positions and characters of text outside strings and brackets; an
    opening bracket there is outside too."""
    depth, i, quoted = 0, 0, False
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c in "([{":
            if depth == 0:
                yield i, c
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            yield i, c
        i += 1


def split_top(text, separators):
    """Splits at the separators that stand outside strings and brackets."""
    parts, start = [], 0
    for i, c in top_level(text):
        if c in separators:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def statements(text):
    """The statements of a save: a dot followed by a blank or the end."""
    found, start = [], 0
    for i, c in top_level(text):
        if c == "." and (i + 1 == len(text) or text[i + 1].isspace()):
            found.append(text[start:i].strip())
            start = i + 1
    rest = text[start:].strip()
    if rest:
        found.append(rest + " (no final dot)")
    return found


def molecule_start(statement):
    """Where the body of a molecule "host [slots]" opens, or -1."""
    for i, c in top_level(statement):
        if c == "[" and i > 0 and statement[i - 1] == " ":
            return i
    return -1


def facts(text):
    """A save as a sorted list of single facts: one per slot value."""
    result = []
    for statement in statements(text):
        statement = " ".join(statement.split())
        at = molecule_start(statement)
        if at < 0 or not statement.endswith("]"):
            result.append(statement)
            continue
        host, slots = statement[:at - 1], statement[at + 1:-1]
        for slot in split_top(slots, ";"):
            slot = slot.strip()
            match = re.match(r"(.*?) (@?\*?(?:->>|->|=>>|=>)) (.*)$", slot)
            if not match:
                result.append(host + " " + slot)
                continue
            method, arrow, value = match.groups()
            if value.startswith("{") and value.endswith("}") or value.startswith("(") and value.endswith(")"):
                for element in split_top(value[1:-1], ","):
                    result.append(f"{host} {method} {arrow} {element.strip()}")
            else:
                result.append(f"{host} {method} {arrow} {value}")
    return sorted(result)


def run(binary, folder, karmin, source):
    env = {"PATH": "/nonexistent", "LANG": "C", "TERM": "dumb", "HOME": folder,
           "TARNOCFG": os.path.join(source, "config", "tarno.cfg"),
           "KARMINCFG": os.path.join(source, "config", "tarno.cfg"),
           "TARNOHIS": os.path.join(folder, "tarno.his"), "KARMINHIS": os.path.join(folder, "tarno.his"),
           "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0"),
           "UBSAN_OPTIONS": os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")}
    open(env["TARNOHIS"], "w").close()
    stdin = "\n".join(['sys.consult@("prog.flp").', "sys.eval."] + SAVE) + "\n"
    with open(os.path.join(folder, "stdin"), "w") as f:
        f.write(stdin)
    return subprocess.run([binary] + (["-karmin"] if karmin else []), input=stdin.encode(), cwd=folder, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=SESSION_SECONDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tarno", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--keep", default=None)
    args = parser.parse_args()
    source = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    keep = args.keep or tempfile.mkdtemp(prefix="tarno-roundtrip-")
    binary = os.path.abspath(args.tarno)

    def session(name, karmin, text):
        """Runs one session of the program text: "same", "different", "fault" or "slow"."""
        folder = tempfile.mkdtemp(prefix="tarno-roundtrip-")
        try:
            with open(os.path.join(folder, "prog.flp"), "w") as f:
                f.write(text)
            with open(os.path.join(folder, "b.xml"), "w") as f:
                f.write("<lib><book year='1999'><title>T1</title></book></lib>\n")
            try:
                proc = run(binary, folder, karmin, source)
            except subprocess.TimeoutExpired:
                return "slow"
            log = proc.stdout.decode("utf-8", "replace")
            with open(os.path.join(folder, "log"), "w") as f:
                f.write(log)
            texts = [open(p, encoding="utf-8", errors="replace").read() if os.path.exists(p) else None
                     for p in (os.path.join(folder, "first.flp"), os.path.join(folder, "second.flp"))]
            kind = "same"
            if FAULT.search(log) or proc.returncode not in (0, 1):
                kind = "fault"
            elif texts[0] is not None and (texts[1] is None or facts(texts[0]) != facts(texts[1])):
                kind = "different"
            if kind != "same":
                target = os.path.join(keep, f"{kind}-{name}")
                shutil.copytree(folder, target, dirs_exist_ok=True)
                with open(os.path.join(target, "args"), "w") as f:
                    f.write("-karmin\n" if karmin else "\n")
                print(f"{name}: {kind}, kept in {target}", flush=True)
            return kind
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    failed = 0
    for name, karmin, text in CASES:
        if session(name.replace(" ", "-").replace(",", ""), karmin, text) != "same":
            failed += 1
    counts = {"same": 0, "different": 0, "fault": 0, "slow": 0, "karmin": 0, "default": 0, "merged": 0}
    for seed in range(args.seed, args.seed + args.count):
        rng = random.Random(seed)
        syntax = fuzz_binary.Syntax(rng.random() < 0.5)
        counts["karmin" if syntax.karmin else "default"] += 1
        text = program(rng, syntax)
        if " = " in text:
            counts["merged"] += 1
        counts[session(f"seed-{seed}", syntax.karmin, text)] += 1
    print("fixed programs: {} of {} saved the same facts twice".format(len(CASES) - failed, len(CASES)))
    print("sessions: {} ({} -karmin, {} default syntax, {} with equalities); {} saved the same facts twice, "
          "{} differed, {} faulted, {} still running after {}s".format(
              args.count, counts["karmin"], counts["default"], counts["merged"], counts["same"],
              counts["different"], counts["fault"], counts["slow"], SESSION_SECONDS))
    return 1 if failed or counts["different"] or counts["fault"] else 0


if __name__ == "__main__":
    sys.exit(main())
