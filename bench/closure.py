#!/usr/bin/env python3
"""Transitive closure and same generation, evaluated bottom-up by tarno and,
by gringo and by SWI-Prolog with tabling, on the same graphs in the same
run. A peer that is missing is installed first (apt-get, as the setup script
does); one that still cannot be had is left out with a line saying so.

The graph is written here: nodes n0 ... n(N-1); Python's random seeded with
SEED draws pairs (randrange(N), randrange(N)) with a != b until there are M
distinct edges, which are written sorted. With N = 500, M = 2,500 and seed 1
the closure has 248,004 tuples, and so has same generation. A chain of C
nodes (n0 -> n1 -> ... ) is the case where naive evaluation repeats most of
its work in every round.

For every engine and program it prints the wall time of the whole process,
the tuples derived, the rounds and the peak memory; for tarno also its own
evaluation and retrieval times from the statistics.

Usage: bench/closure.py TARNO [--nodes 500] [--edges 2500] [--seed 1] [--chain 300]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import tempfile
import time

PROGRAMS = {
    "tc": ("tc", "tc(X,Y) :- e(X,Y).\ntc(X,Y) :- e(X,Z), tc(Z,Y).\n"),
    "sg": ("sg", "sg(X,Y) :- e(P,X), e(P,Y).\nsg(X,Y) :- e(A,X), sg(A,B), e(B,Y).\n"),
}

# The engine over the plain access layer (tests/e2e/plain.cfg) with the
# evaluator named here.
TARNO_CONFIG = """?- sys[om -> sys.classOM.new].
?- sys[theOMAccess -> sys.classOMAccess.new@(sys.om)].
?- sys[creator -> sys.classCreator1.new@(sys.theOMAccess)].
?- sys[ae -> sys.classAlgebraicEval.new@(sys.theOMAccess)].
?- sys[tr -> sys.classTranslator.new].
?- sys[mt -> sys.classMatcher.new@(sys.tr, sys.creator, sys.ae)].
?- sys[ev -> sys.{evaluator}.new@(sys.mt, sys.theOMAccess)].
?- sys[prn -> sys.classPrettyPrinter.new@(sys.theOMAccess)].
?- sys[sa -> sys.classSemanticAnalyser.new].
?- sys[fli -> sys.classFLogicInterpreter.new@(sys.ev, sys.prn, sys.sa)].
?- sys.switch@(sys.fli, sys.om.giveSymTab).
"""


def random_graph(nodes, edges, seed):
    draw = random.Random(seed)
    found = set()
    while len(found) < edges:
        a, b = draw.randrange(nodes), draw.randrange(nodes)
        if a != b:
            found.add((a, b))
    return sorted(found)


def chain(nodes):
    return [(i, i + 1) for i in range(nodes - 1)]


def facts(graph):
    return "".join(f"e(n{a},n{b}).\n" for a, b in graph)


def run(command, cwd, stdin=None):
    """Runs one process; answers its output, its wall seconds and its peak
    resident memory in MiB, measured by /usr/bin/time for that process alone."""
    measure = os.path.join(cwd, "peak.txt")
    start = time.monotonic()
    process = subprocess.run(["/usr/bin/time", "-o", measure, "-f", "%M"] + command, cwd=cwd,
                             input=(stdin or "").encode(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    with open(measure) as f:
        peak = int(f.read().split()[-1]) / 1024.0
    return process.stdout.decode(errors="replace"), wall, peak


def tarno(binary, evaluator, name, program, graph, work, mode=None):
    config = os.path.join(work, f"{evaluator}.cfg")
    with open(config, "w") as f:
        f.write(TARNO_CONFIG.format(evaluator=evaluator))
    with open(os.path.join(work, "graph.flp"), "w") as f:
        f.write(facts(graph) + program)
    statements = (f'sys.ev.mode@("{mode}").\n' if mode else "") + (f'sys.consult@("graph.flp").\nsys.eval.\nsys.centralStatistic.show.\n{name}(X,Y).\n')
    out, wall, peak = run([binary, "-karmin", "-c", config], work, statements)

    def figure(label):
        found = re.search(re.escape(label) + r"\s*:\s*(\S+)", out)
        return found.group(1) if found else "?"

    def times(label):
        found = re.search(re.escape(label) + r"\s*:\s*(\S+) real\s+(\S+) user", out)
        return f"{found.group(1)} real {found.group(2)} user" if found else "?"

    tuples = re.search(r"% (\d+) output\(s\) printed", out)
    return {
        "tuples": int(tuples.group(1)) if tuples else 0,
        "rounds": figure("Number of TP iterations"),
        "wall": wall,
        "peak": peak,
        "note": f"evaluation {times('Total time spent in evaluation')}, "
                f"retrieval {times('(Time spent in retrieving')}",
    }


def gringo(name, program, graph, work):
    path = os.path.join(work, "graph.lp")
    with open(path, "w") as f:
        f.write(facts(graph) + program)
    out, wall, peak = run(["gringo", "--text", path], work)
    return {"tuples": sum(1 for line in out.splitlines() if line.startswith(name + "(")), "rounds": "-",
            "wall": wall, "peak": peak, "note": ""}


def swipl(name, program, graph, work):
    path = os.path.join(work, "graph.pl")
    with open(path, "w") as f:
        f.write(f":- table {name}/2.\n" + facts(graph) + program +
                f"main :- aggregate_all(count, {name}(_,_), N), write(N), nl.\n")
    out, wall, peak = run(["swipl", "-q", "-g", "main", "-t", "halt", path], work)
    count = re.search(r"^(\d+)$", out, re.M)
    return {"tuples": int(count.group(1)) if count else 0, "rounds": "-", "wall": wall, "peak": peak, "note": ""}


def ensure_peer(command, package):
    """True once COMMAND is on PATH, installing PACKAGE when it is not."""
    if shutil.which(command):
        return True
    install = ["apt-get", "install", "-y", "--no-install-recommends", package]
    if os.geteuid() != 0:
        install.insert(0, "sudo")
    print(f"{command} is missing: installing {package}", flush=True)
    subprocess.run(install, stdout=subprocess.DEVNULL, check=False,
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if shutil.which(command):
        return True
    print(f"{command} could not be installed: left out of this run", flush=True)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tarno")
    parser.add_argument("--nodes", type=int, default=500)
    parser.add_argument("--edges", type=int, default=2500)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--chain", type=int, default=300)
    options = parser.parse_args()
    binary = os.path.abspath(options.tarno)

    engines = [("tarno naive", lambda *a: tarno(binary, "classNaiveEval", *a)),
               ("tarno semi-naive", lambda *a: tarno(binary, "classPrSemiNaive", *a, mode="seminaive"))]
    if ensure_peer("gringo", "gringo"):
        engines.append(("gringo", gringo))
    if ensure_peer("swipl", "swi-prolog-nox"):
        engines.append(("swi-prolog tabled", swipl))

    graphs = [(f"random N={options.nodes} M={options.edges} seed={options.seed}",
               random_graph(options.nodes, options.edges, options.seed), ("tc", "sg")),
              (f"chain of {options.chain}", chain(options.chain), ("tc",))]
    print(f"{'graph':<32} {'program':<8} {'engine':<18} {'wall s':>8} {'tuples':>9} {'rounds':>7} {'peak MiB':>9}")
    with tempfile.TemporaryDirectory(prefix="tarno-closure-") as work:
        for label, graph, programs in graphs:
            for key in programs:
                name, program = PROGRAMS[key]
                for engine, runner in engines:
                    r = runner(name, program, graph, work)
                    print(f"{label:<32} {key:<8} {engine:<18} {r['wall']:8.2f} {r['tuples']:9d} {r['rounds']:>7} "
                          f"{r['peak']:9.1f}  {r['note']}", flush=True)


if __name__ == "__main__":
    main()
