#!/usr/bin/env python3
"""Differential test: random stratified programs (programs.py) through every
evaluator of tarno, in the plain and in the bundled configuration, against
clingo as the reference, compared relation by relation. A program without
negation and aggregation in its rules is also atomized and evaluated as the
optimizer compiles it.

  difftest.py --tarno build/release/tarno [--seed S] [--count N] [--jobs J]
              [--category C | --leave-out C1,C2,...] [--exclude S1,S2,...] [--print]

Programs S, S+1, ..., S+N-1 are made and run; the summary counts them per
category and tells how many make objects in heads, aggregate values that
several rows share, are consulted in several files or are evaluated again
after forgetIDB. Besides matching the reference, every evaluator must answer
without an error report: any text on standard error is one, except what the
program expects (the refusal, "Invalid Equality") and the listings that
atomizing writes there. A program whose negation or aggregation depends on
its own result (the category "unstratified") must be refused with the
analysis's message. Programs of the category "equality" have no reference:
every evaluator must answer what the naive one in the plain configuration
answers, and report the same refusals; objects that equalities leave without
a name are told apart by the order of their identifiers. Every mismatch is shown once per
program with a minimal reproducer: the program cut down, item by item and
literal by literal, to what still shows a mismatch under the same evaluator.
The exit status is 1 when there was any mismatch.
"""
import argparse
import multiprocessing
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
from collections import Counter

import programs

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CONFIGS = {"plain": "tests/e2e/plain.cfg", "bundled": "config/tarno.cfg"}
EVALUATORS = {"naive": "classNaiveEval", "inherit": "classNaiveEvalWithInherit", "seminaive": "classPrSemiNaive",
              # the naive evaluator over the atomized program, compiled by the
              # optimizer; only for programs without negation and aggregation
              "optimized": "classNaiveEval"}
REFUSAL = "Negation or aggregation in this rule depends on the rule's own result."
# A bound on one run, far above what any program takes on a quiet machine
# (well under a second), so that only an evaluation that never ends meets it
# however loaded the machine is.
TIMEOUT = 600
ANSWER_ROW = re.compile(r"[A-Z]\w*/")
# An object without a name, as tarno prints its identifier.
OBJECT_ID = re.compile(r"\bo(\d+)\b")


# -- terms as both engines print them ---------------------------------------
def parse_term(text, i):
    """The term starting at text[i] in canonical form, and the index after it."""
    if text[i] == '"':
        j = i + 1
        while text[j] != '"':
            j += 2 if text[j] == "\\" else 1
        return text[i:j + 1], j + 1
    j = i
    while j < len(text) and (text[j].isalnum() or text[j] in "_-#."):
        j += 1
    name = text[i:j]
    if j < len(text) and text[j] == "(":
        args, j = parse_args(text, j + 1)
        return f"{name}({','.join(args)})", j
    return name, j


def parse_args(text, i):
    """The terms of an argument list up to its ")", and the index after it."""
    args = []
    while text[i] != ")":
        term, i = parse_term(text, i)
        args.append(term)
        while text[i] in ", ":
            i += 1
    return args, i + 1


def parse_model(line):
    """clingo's atoms, separated by blanks, as (name, arguments) pairs."""
    atoms, i = [], 0
    while i < len(line):
        if line[i] == " ":
            i += 1
            continue
        j = i
        while j < len(line) and line[j] not in " (":
            j += 1
        args = ()
        if j < len(line) and line[j] == "(":
            args, j = parse_args(line, j + 1)
        atoms.append((line[i:j].split("(")[0], tuple(args)))
        i = j
    return atoms


def parse_row(line):
    """One answer row of tarno, Name1/t1   Name2/t2   ..., as a dictionary."""
    values, i = {}, 0
    while i < len(line):
        slash = line.index("/", i)
        term, end = parse_term(line, slash + 1)
        values[line[i:slash]] = term
        i = end
        while i < len(line) and line[i] == " ":
            i += 1
    return values


# -- the reference ----------------------------------------------------------
def reference(program, work):
    """Relation -> set of rows, as clingo computes the program's model."""
    path = os.path.join(work, "program.lp")
    with open(path, "w") as f:
        f.write(program.clingo())
    # The text output: clingo's JSON writes a string's escaped quote unescaped.
    run = subprocess.run(["clingo", path], capture_output=True, text=True, timeout=TIMEOUT)
    lines = run.stdout.splitlines()
    if "SATISFIABLE" not in lines or "Answer: 1" not in lines:
        raise RuntimeError(f"clingo found no model:\n{run.stdout}{run.stderr}")
    atoms = parse_model(lines[lines.index("Answer: 1") + 1])
    names = {programs.clingo_name(kind, name): (kind, name, tuple(types))
             for kind, name, types in program.observed()}
    result = {rel: set() for rel in names.values()}
    for name, args in atoms:
        rel = names.get(name)
        if rel and len(args) == len(rel[2]):
            # a float is a string holding tarno's text of it
            result[rel].add(tuple(a[1:-1] if a.startswith('"#') else a for a in args))
    return result


# -- tarno ------------------------------------------------------------------
def configurations(work):
    """(config, evaluator) -> configuration file, written into work."""
    made = {}
    for config, relative in CONFIGS.items():
        with open(os.path.join(SOURCE, relative)) as f:
            text = f.read()
        if EVALUATORS["seminaive"] not in text:
            raise RuntimeError(f"{relative} does not create {EVALUATORS['seminaive']}")
        for evaluator, cls in EVALUATORS.items():
            path = os.path.join(work, f"{config}-{evaluator}.cfg")
            made_text = text.replace(EVALUATORS["seminaive"], cls)
            if evaluator != "seminaive":
                # Only the semi-naive evaluator has modes.
                made_text = "".join(line for line in made_text.splitlines(True) if "sys.ev.mode@" not in line)
            with open(path, "w") as f:
                f.write(made_text)
            made[(config, evaluator)] = path
    return made


def run_tarno(tarno, cfg, evaluator, program, work):
    """(relation -> set of rows, error text or "", whole output). Every
    relation is asked after the evaluation and, for a program with forget,
    once more after forgetIDB and a second evaluation: the rows of both
    must be the same. Error reports are expected on standard error alone;
    any text there that the program does not expect is an error, and so
    is a report among the answers."""
    his = os.path.join(work, "tarno.his")
    open(his, "w").close()
    observed = program.observed()
    lines = []
    if evaluator == "seminaive":
        lines.append('sys.ev.mode@("seminaive").')
    if evaluator == "optimized":
        evaluate = ["sys.norm.atomize.", "sys.ev.evaluate@(sys.norm.giveProgram)."]
    else:
        evaluate = ["sys.eval."]
    parts = program.parts()
    # The normaliser copies the driver's program when it first atomizes it,
    # so the optimized program is evaluated once everything is consulted.
    between = program.eval_between and program.is_positive() and evaluator != "optimized"
    for index, text in enumerate(parts):
        with open(os.path.join(work, f"program{index}.flp"), "w") as f:
            f.write(text)
        lines.append(f'sys.consult@("program{index}.flp").')
        if between and index < len(parts) - 1:
            lines += evaluate
    lines += evaluate
    rounds = ["", "f"] if program.forget else [""]
    for prefix in rounds:
        if prefix:
            lines += ["sys.forgetIDB."] + evaluate
        for index, relation in enumerate(observed):
            lines += [f'sys.echo@("@@{prefix}{index}").', program.ask(relation)]
    lines.append('sys.echo@("@@end").')
    env = dict(os.environ, LANG="C", HOME=work, KARMINCFG=cfg, TARNOCFG=cfg, KARMINHIS=his, TARNOHIS=his)
    try:
        run = subprocess.run([tarno, "-karmin"], input="\n".join(lines) + "\n", capture_output=True, text=True,
                             cwd=work, env=env, timeout=TIMEOUT, errors="replace")
    except subprocess.TimeoutExpired:
        return {}, f"no answer within {TIMEOUT} s", ""
    output = run.stdout + run.stderr
    sections = {}
    current = None
    errors = []
    for line in run.stdout.splitlines():
        if line.startswith("@@"):
            current = line[2:]
            sections[current] = []
        elif line.startswith("*** ERROR") or (current is None and errors):
            errors.append(line)
        elif current is not None and current != "end":
            sections[current].append(line)
    for line in run.stderr.splitlines():
        if evaluator == "optimized" and "*** " not in line:
            continue  # "atomize" and "evaluate" list the program there
        if line.strip() and not any(text in line for text in program.expected_errors) \
                and not (program.refused and REFUSAL in line):
            errors.append("on standard error: " + line)
    if "end" not in sections:
        errors.append(f"tarno ended early (status {run.returncode})")
    result = {}
    for prefix in rounds:
        for index, (kind, name, types) in enumerate(observed):
            columns = (programs.query_variables(program.queries[int(name)]) if kind == "query"
                       else [f"A{k + 1}" for k in range(len(types))])
            rows = set()
            for line in sections.get(prefix + str(index), []):
                if line == "% true":
                    rows.add(())
                elif columns and ANSWER_ROW.match(line):
                    row = parse_row(line)
                    rows.add(tuple(row.get(c, "?") for c in columns))
            result[(prefix, kind, name, tuple(types))] = rows
    if program.cross:
        result = renumber_objects(result)
    return result, "\n".join(errors), output


def renumber_objects(result):
    """The answers with the objects that equalities left without a name
    (o102) numbered 1, 2, ... in the order of their identifiers, which
    depends on how many objects the configuration made before."""
    found = sorted({int(m) for rows in result.values() for row in rows for term in row
                    for m in OBJECT_ID.findall(term)})
    if not found:
        return result
    number = {str(n): f"o#{k + 1}" for k, n in enumerate(found)}

    def rename(term):
        return OBJECT_ID.sub(lambda m: number[m.group(1)], term)
    return {rel: {tuple(rename(t) for t in row) for row in rows} for rel, rows in result.items()}


def show_relation(program, rel):
    return program.ask(rel).rstrip(".")


def compare(program, tarno, cfgs, work, only=None):
    """The mismatches of a program: (variant, what, detail) triples. A
    program without reference (program.cross) is compared with what the
    first evaluator answers, its expected error reports included."""
    found = []
    expected = None if program.refused or program.cross else reference(program, work)
    first = None
    variants = [key for key in cfgs if not (evaluator_skipped(program, key[1]))]
    if only and program.cross:
        variants = [variants[0], only] if only != variants[0] else [only]
    elif only:
        variants = [only]
    for config, evaluator in variants:
        variant = f"{config}/{evaluator}"
        answers, errors, output = run_tarno(tarno, cfgs[(config, evaluator)], evaluator, program, work)
        if program.refused:
            if REFUSAL not in output:
                found.append((variant, "not refused", "no refusal of negation through recursion"))
            continue
        if program.cross:
            reports = sorted(line for line in output.splitlines()
                             if any(text in line for text in program.expected_errors))
            if first is None:
                first = variant, answers, reports
                expected = {rel[1:]: rows for rel, rows in answers.items() if not rel[0]}
            elif reports != first[2]:
                found.append((variant, "error reports", f"{reports} where {first[0]} gives {first[2]}"))
        if errors:
            found.append((variant, "error", errors))
            continue
        for (prefix, *rel), got in answers.items():
            rel = tuple(rel)
            rows = expected.get(rel, set())
            if config == "bundled" and rel[0] == "isa":
                got = {row for row in got if "text()" not in row}
            if got != rows:
                missing = sorted(rows - got)
                extra = sorted(got - rows)
                what = show_relation(program, rel) + (" after forgetIDB and evaluation" if prefix else "")
                versus = f" (against {first[0]})" if program.cross else ""
                found.append((variant, what, f"missing {missing} extra {extra}{versus}"))
    return found


def evaluator_skipped(program, evaluator):
    """The optimizer compiles programs without negation and aggregation only."""
    return evaluator == "optimized" and not program.is_positive()


# -- reproducers ------------------------------------------------------------
def shrink(program, still_fails):
    """The program cut down while still_fails holds: whole items first, then
    single body literals (keeping rules safe)."""
    changed = True
    while changed:
        changed = False
        for index in range(len(program.items) - 1, -1, -1):
            if index >= len(program.items) or len(program.items) == 1:
                continue
            smaller = program.remove(index)
            if still_fails(smaller):
                program, changed = smaller, True
        for index, item in enumerate(program.items):
            for position in range(len(item.body) - 1, -1, -1):
                if position >= len(item.body):
                    continue
                rule = programs.Rule(item.head, item.body[:position] + item.body[position + 1:])
                if not rule.body or not programs.is_safe(rule):
                    continue
                smaller = program.copy(program.items[:index] + [rule] + program.items[index + 1:])
                smaller.refused = programs.negative_cycle(smaller)
                if smaller.refused == program.refused and still_fails(smaller):
                    program, item, changed = smaller, rule, True
    return program


def check(task):
    seed, tarno, category, leave_out, want_text = task
    program = programs.generate(seed, category, leave_out)
    features = program.features()
    work = tempfile.mkdtemp(prefix="difftest-")
    try:
        cfgs = configurations(work)
        try:
            found = compare(program, tarno, cfgs, work)
        except Exception as failure:  # the reference or the parse failed
            return seed, program.category, features, [("clingo", "failure", str(failure))], program.tarno(), ""
        report = ""
        if found:
            variant = found[0][0]
            config, evaluator = variant.split("/")
            what = found[0][1]

            def still_fails(candidate):
                try:
                    again = compare(candidate, tarno, cfgs, work, only=(config, evaluator))
                except Exception:
                    return False
                return any(f[1] == what for f in again)

            small = shrink(program, still_fails)
            again = compare(small, tarno, cfgs, work)
            report = reproducer(seed, small, again)
        return seed, program.category, features, found, program.tarno() if want_text else "", report
    finally:
        shutil.rmtree(work, ignore_errors=True)


def reproducer(seed, program, found):
    how = ", ".join(program.features()[-2:] if program.consults > 1 or program.forget else [])
    lines = [f"--- reproducer of seed {seed} ({program.category}{', ' if how else ''}{how}), tarno program:"]
    parts = program.parts()
    for index, text in enumerate(parts):
        lines += ([f"% file {index + 1} of {len(parts)}"] if len(parts) > 1 else []) + [text.rstrip()]
    lines += ["?- " + program.ask(("query", str(i), [])) for i in range(len(program.queries))]
    for variant, what, detail in found:
        lines.append(f"  {variant}: {what}: {detail}")
    if not program.refused and not program.cross:
        lines += ["  reference program (clingo):", program.clingo().rstrip()]
    return "\n".join(lines)


def stop(*_):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tarno", required=True, help="the tarno binary")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--category", choices=sorted(programs.CATEGORIES), help="make programs of this one only")
    parser.add_argument("--leave-out", default="", help="categories not to make, separated by commas")
    parser.add_argument("--print", action="store_true", help="print every program")
    parser.add_argument("--exclude", default="", help="seeds to leave out, separated by commas")
    args = parser.parse_args()
    if not shutil.which("clingo"):
        sys.exit("difftest: clingo is not installed (Debian package gringo)")
    tarno = os.path.abspath(args.tarno)
    excluded = {int(seed) for seed in args.exclude.replace(",", " ").split()}
    leave_out = tuple(name for name in args.leave_out.split(",") if name)
    unknown = set(leave_out) - set(programs.CATEGORIES)
    if unknown:
        sys.exit(f"difftest: no category {', '.join(sorted(unknown))}")
    tasks = [(seed, tarno, args.category, leave_out, args.print) for seed in range(args.seed, args.seed + args.count)
             if seed not in excluded]
    categories = Counter()
    shown = Counter()
    failing = Counter()
    mismatches = 0
    last = None
    stopped = False
    with multiprocessing.Pool(args.jobs) as pool:
        # Stopped by an interrupt or a termination signal, a long run still
        # sums up the programs it finished (the workers keep the default).
        signal.signal(signal.SIGTERM, stop)
        try:
            results = pool.imap(check, tasks)
            for seed, category, features, found, text, report in results:
                categories[category] += 1
                shown.update(features)
                if args.print:
                    print(f"% seed {seed} ({category})\n{text}")
                if found:
                    failing[category] += 1
                    mismatches += len(found)
                    print(f"=== seed {seed} ({category}): {len(found)} mismatch(es)")
                    for variant, what, detail in found:
                        print(f"  {variant}: {what}: {detail}")
                    print(report, flush=True)
                last = seed
        except KeyboardInterrupt:
            pool.terminate()
            stopped = True
            print(f"stopped after seed {last}", flush=True)
    left_out = f", {len(excluded)} left out" if excluded else ""
    print(f"programs: {sum(categories.values())} (seeds {args.seed}..{args.seed + args.count - 1}{left_out})")
    for category in sorted(categories):
        print(f"  {category:20} {categories[category]:6} programs, {failing[category]} with mismatches")
    for feature in sorted(shown):
        print(f"  with {feature}: {shown[feature]}")
    print(f"mismatches: {mismatches} in {sum(failing.values())} programs")
    return 1 if mismatches or stopped else 0


if __name__ == "__main__":
    sys.exit(main())
