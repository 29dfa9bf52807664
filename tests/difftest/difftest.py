#!/usr/bin/env python3
"""Differential test: random stratified programs (programs.py) through every
evaluator of tarno, in the plain and in the bundled configuration, against
clingo as the reference, compared relation by relation. A program without
negation and aggregation in its rules is also atomized and evaluated as the
optimizer compiles it.

  difftest.py --tarno build/release/tarno [--seed S] [--count N] [--jobs J]
              [--category C] [--exclude S1,S2,...] [--print]

Programs S, S+1, ..., S+N-1 are made and run; the summary counts them per
category. A program whose negation or aggregation depends on its own result
(the category "unstratified") must be refused with the analysis's message. Every mismatch is shown once per
program with a minimal reproducer: the program cut down, item by item and
literal by literal, to what still shows a mismatch under the same evaluator.
The exit status is 1 when there was any mismatch.
"""
import argparse
import json
import multiprocessing
import os
import re
import shutil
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
TIMEOUT = 30
ANSWER_ROW = re.compile(r"[A-Z]\w*/")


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


def parse_atom(text):
    """clingo's atom as (name, arguments)."""
    if "(" not in text:
        return text, ()
    name = text[:text.index("(")]
    args, _ = parse_args(text, len(name) + 1)
    return name, tuple(args)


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
    run = subprocess.run(["clingo", "--outf=2", path], capture_output=True, text=True, timeout=TIMEOUT)
    answer = json.loads(run.stdout)
    if answer.get("Result") != "SATISFIABLE":
        raise RuntimeError(f"clingo found no model:\n{run.stdout}{run.stderr}")
    atoms = answer["Call"][-1]["Witnesses"][0]["Value"]
    names = {programs.clingo_name(kind, name): (kind, name, tuple(types))
             for kind, name, types in program.observed()}
    result = {rel: set() for rel in names.values()}
    for text in atoms:
        name, args = parse_atom(text)
        rel = names.get(name)
        if rel and len(args) == len(rel[2]):
            result[rel].add(args)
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
    """(relation -> set of rows, error text or "", whole output)."""
    with open(os.path.join(work, "program.flp"), "w") as f:
        f.write(program.tarno())
    his = os.path.join(work, "tarno.his")
    open(his, "w").close()
    observed = program.observed()
    lines = []
    if evaluator == "seminaive":
        lines.append('sys.ev.mode@("seminaive").')
    lines.append('sys.consult@("program.flp").')
    if evaluator == "optimized":
        lines += ["sys.norm.atomize.", "sys.ev.evaluate@(sys.norm.giveProgram)."]
    else:
        lines.append("sys.eval.")
    for index, relation in enumerate(observed):
        lines += [f'sys.echo@("@@{index}").', program.ask(relation)]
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
    if "end" not in sections:
        errors.append(f"tarno ended early (status {run.returncode})")
    result = {}
    for index, (kind, name, types) in enumerate(observed):
        columns = (programs.query_variables(program.queries[int(name)]) if kind == "query"
                   else [f"A{k + 1}" for k in range(len(types))])
        rows = set()
        for line in sections.get(str(index), []):
            if line == "% true":
                rows.add(())
            elif columns and ANSWER_ROW.match(line):
                row = parse_row(line)
                rows.add(tuple(row.get(c, "?") for c in columns))
        result[(kind, name, tuple(types))] = rows
    return result, "\n".join(errors), output


def show_relation(program, rel):
    return program.ask(rel).rstrip(".")


def compare(program, tarno, cfgs, work, only=None):
    """The mismatches of a program: (variant, what, detail) triples."""
    found = []
    expected = None if program.refused else reference(program, work)
    for (config, evaluator), cfg in cfgs.items():
        if (only and (config, evaluator) != only) or (evaluator == "optimized" and not program.is_positive()):
            continue
        variant = f"{config}/{evaluator}"
        answers, errors, output = run_tarno(tarno, cfg, evaluator, program, work)
        if program.refused:
            if REFUSAL not in output:
                found.append((variant, "not refused", "no refusal of negation through recursion"))
            continue
        if errors:
            found.append((variant, "error", errors))
            continue
        for rel, rows in expected.items():
            got = answers.get(rel, set())
            if config == "bundled" and rel[0] == "isa":
                got = {row for row in got if "text()" not in row}
            if got != rows:
                missing = sorted(rows - got)
                extra = sorted(got - rows)
                found.append((variant, show_relation(program, rel), f"missing {missing} extra {extra}"))
    return found


# -- reproducers ------------------------------------------------------------
def shrink(program, still_fails):
    """The program cut down while still_fails holds: whole items first, then
    single body literals (keeping rules safe)."""
    changed = True
    while changed:
        changed = False
        for index in range(len(program.items) - 1, -1, -1):
            if index >= len(program.items):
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
                smaller = programs.Program(program.seed, program.category)
                smaller.items = program.items[:index] + [rule] + program.items[index + 1:]
                smaller.relations, smaller.queries = program.relations, program.queries
                smaller.refused = programs.negative_cycle(smaller)
                if smaller.refused == program.refused and still_fails(smaller):
                    program, item, changed = smaller, rule, True
    return program


def check(task):
    seed, tarno, category, want_text = task
    program = programs.generate(seed, category)
    work = tempfile.mkdtemp(prefix="difftest-")
    try:
        cfgs = configurations(work)
        try:
            found = compare(program, tarno, cfgs, work)
        except Exception as failure:  # the reference or the parse failed
            return seed, program.category, [("clingo", "failure", str(failure))], program.tarno(), ""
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
        return seed, program.category, found, program.tarno() if want_text else "", report
    finally:
        shutil.rmtree(work, ignore_errors=True)


def reproducer(seed, program, found):
    lines = [f"--- reproducer of seed {seed} ({program.category}), tarno program:", program.tarno().rstrip()]
    lines += ["?- " + program.ask(("query", str(i), [])) for i in range(len(program.queries))]
    for variant, what, detail in found:
        lines.append(f"  {variant}: {what}: {detail}")
    if not program.refused:
        lines += ["  reference program (clingo):", program.clingo().rstrip()]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tarno", required=True, help="the tarno binary")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--category", choices=sorted(programs.CATEGORIES), help="make programs of this one only")
    parser.add_argument("--print", action="store_true", help="print every program")
    parser.add_argument("--exclude", default="", help="seeds to leave out, separated by commas")
    args = parser.parse_args()
    if not shutil.which("clingo"):
        sys.exit("difftest: clingo is not installed (Debian package gringo)")
    tarno = os.path.abspath(args.tarno)
    excluded = {int(seed) for seed in args.exclude.replace(",", " ").split()}
    tasks = [(seed, tarno, args.category, args.print) for seed in range(args.seed, args.seed + args.count)
             if seed not in excluded]
    categories = Counter()
    failing = Counter()
    mismatches = 0
    with multiprocessing.Pool(args.jobs) as pool:
        for seed, category, found, text, report in pool.imap(check, tasks):
            categories[category] += 1
            if args.print:
                print(f"% seed {seed} ({category})\n{text}")
            if found:
                failing[category] += 1
                mismatches += len(found)
                print(f"=== seed {seed} ({category}): {len(found)} mismatch(es)")
                for variant, what, detail in found:
                    print(f"  {variant}: {what}: {detail}")
                print(report, flush=True)
    left_out = f", {len(excluded)} left out" if excluded else ""
    print(f"programs: {sum(categories.values())} (seeds {args.seed}..{args.seed + args.count - 1}{left_out})")
    for category in sorted(categories):
        print(f"  {category:20} {categories[category]:6} programs, {failing[category]} with mismatches")
    print(f"mismatches: {mismatches} in {sum(failing.values())} programs")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
