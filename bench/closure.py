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
its work in every round. The non-linear closure (tc joined with itself) runs
over a second random graph (--nl-nodes, --nl-edges); same generation also
runs over a binary tree of T nodes (node i has the children 2i+1 and 2i+2).

For every engine and program it prints the wall time of the whole process,
its processor time, the tuples derived, the rounds and the peak memory; for
tarno also its own evaluation and retrieval times from the statistics; then
the processor time of tarno's semi-naive evaluation against each peer's and
the best peer's. --rounds R runs every engine R times, interleaved, and keeps
each one's fastest run (on a busy machine the least disturbed one);
--no-naive leaves out the naive evaluation, which only shows what
semi-naive saves.
--compare OTHER runs a second tarno binary (an older build, say) beside the
first in the same run; --only picks some of the graphs (random, chain,
nonlinear, tree).

Usage: bench/closure.py TARNO [--compare OTHER] [--rounds 1] [--no-naive] [--nodes 500] [--edges 2500] [--seed 1] [--chain 1000]
                        [--nl-nodes 1000] [--nl-edges 1500] [--tree 2000] [--only random,chain,nonlinear,tree]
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
    "nltc": ("tc", "tc(X,Y) :- e(X,Y).\ntc(X,Y) :- tc(X,Z), tc(Z,Y).\n"),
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


def binary_tree(nodes):
    return [((i - 1) // 2, i) for i in range(1, nodes)]


def facts(graph):
    return "".join(f"e(n{a},n{b}).\n" for a, b in graph)


def run(command, cwd, stdin=None):
    """Runs one process; answers its output, its wall seconds, its processor
    seconds (user and system) and its peak resident memory in MiB, measured
    by /usr/bin/time for that process alone. On a loaded machine the
    processor time is the figure to compare."""
    measure = os.path.join(cwd, "peak.txt")
    start = time.monotonic()
    process = subprocess.run(["/usr/bin/time", "-o", measure, "-f", "%M %U %S"] + command, cwd=cwd,
                             input=(stdin or "").encode(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    with open(measure) as f:
        peak, user, system = f.read().splitlines()[-1].split()
    return process.stdout.decode(errors="replace"), wall, float(user) + float(system), int(peak) / 1024.0


def tarno(binary, evaluator, name, program, graph, work, mode=None):
    config = os.path.join(work, f"{evaluator}.cfg")
    with open(config, "w") as f:
        f.write(TARNO_CONFIG.format(evaluator=evaluator))
    with open(os.path.join(work, "graph.flp"), "w") as f:
        f.write(facts(graph) + program)
    statements = (f'sys.ev.mode@("{mode}").\n' if mode else "") + (f'sys.consult@("graph.flp").\nsys.eval.\nsys.centralStatistic.show.\n{name}(X,Y).\n')
    out, wall, cpu, peak = run([binary, "-karmin", "-c", config], work, statements)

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
        "cpu": cpu,
        "peak": peak,
        "note": f"evaluation {times('Total time spent in evaluation')}, "
                f"retrieval {times('(Time spent in retrieving')}",
    }


def gringo(name, program, graph, work):
    path = os.path.join(work, "graph.lp")
    with open(path, "w") as f:
        f.write(facts(graph) + program)
    out, wall, cpu, peak = run(["gringo", "--text", path], work)
    return {"tuples": sum(1 for line in out.splitlines() if line.startswith(name + "(")), "rounds": "-",
            "wall": wall, "cpu": cpu, "peak": peak, "note": ""}


def swipl(name, program, graph, work):
    path = os.path.join(work, "graph.pl")
    with open(path, "w") as f:
        f.write(f":- table {name}/2.\n" + facts(graph) + program +
                f"main :- aggregate_all(count, {name}(_,_), N), write(N), nl.\n")
    out, wall, cpu, peak = run(["swipl", "-q", "-g", "main", "-t", "halt", path], work)
    count = re.search(r"^(\d+)$", out, re.M)
    return {"tuples": int(count.group(1)) if count else 0, "rounds": "-", "wall": wall, "cpu": cpu, "peak": peak,
            "note": ""}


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
    parser.add_argument("--chain", type=int, default=1000)
    parser.add_argument("--nl-nodes", type=int, default=1000)
    parser.add_argument("--nl-edges", type=int, default=1500)
    parser.add_argument("--tree", type=int, default=2000)
    parser.add_argument("--compare", help="a second tarno binary, run beside the first")
    parser.add_argument("--only", default="random,chain,nonlinear,tree")
    parser.add_argument("--rounds", type=int, default=1, help="runs of every engine, interleaved; the fastest counts")
    parser.add_argument("--no-naive", action="store_true", help="leave out tarno's naive evaluation")
    options = parser.parse_args()
    binaries = [("tarno", os.path.abspath(options.tarno))]
    if options.compare:
        binaries.append(("other", os.path.abspath(options.compare)))

    engines = []
    peers = []
    for tag, binary in binaries:
        if not options.no_naive:
            engines.append((f"{tag} naive", lambda *a, b=binary: tarno(b, "classNaiveEval", *a)))
        engines.append((f"{tag} semi-naive", lambda *a, b=binary: tarno(b, "classPrSemiNaive", *a, mode="seminaive")))
    if ensure_peer("gringo", "gringo"):
        peers.append(("gringo", gringo))
    if ensure_peer("swipl", "swi-prolog-nox"):
        peers.append(("swi-prolog tabled", swipl))
    engines += peers

    graphs = [("random", f"random N={options.nodes} M={options.edges} seed={options.seed}",
               random_graph(options.nodes, options.edges, options.seed), ("tc", "sg")),
              ("chain", f"chain of {options.chain}", chain(options.chain), ("tc",)),
              ("nonlinear", f"random N={options.nl_nodes} M={options.nl_edges} seed={options.seed}",
               random_graph(options.nl_nodes, options.nl_edges, options.seed), ("nltc",)),
              ("tree", f"binary tree of {options.tree}", binary_tree(options.tree), ("sg",))]
    wanted = set(options.only.split(","))
    graphs = [(label, graph, programs) for key, label, graph, programs in graphs if key in wanted]
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors, {options.rounds} round(s)")
    print(f"{'graph':<32} {'program':<8} {'engine':<18} {'wall s':>8} {'cpu s':>8} {'tuples':>9} {'rounds':>7} "
          f"{'peak MiB':>9}")
    with tempfile.TemporaryDirectory(prefix="tarno-closure-") as work:
        for label, graph, programs in graphs:
            for key in programs:
                name, program = PROGRAMS[key]
                best = {}
                for _ in range(options.rounds):
                    for engine, runner in engines:
                        r = runner(name, program, graph, work)
                        if engine not in best or r["cpu"] < best[engine]["cpu"]:
                            best[engine] = r
                for engine, _ in engines:
                    r = best[engine]
                    print(f"{label:<32} {key:<8} {engine:<18} {r['wall']:8.2f} {r['cpu']:8.2f} {r['tuples']:9d} "
                          f"{r['rounds']:>7} "
                          f"{r['peak']:9.1f}  {r['note']}", flush=True)
                if peers:
                    ours = best["tarno semi-naive"]["cpu"]
                    ratios = [f"{ours / max(best[p]['cpu'], 0.01):.2f}x {p}" for p, _ in peers]
                    fastest = min(best[p]["cpu"] for p, _ in peers)
                    print(f"{'':<32} {key:<8} tarno semi-naive processor time: {', '.join(ratios)}, "
                          f"{ours / max(fastest, 0.01):.2f}x the best peer "
                          f"(load average {os.getloadavg()[0]:.1f})", flush=True)


if __name__ == "__main__":
    main()
