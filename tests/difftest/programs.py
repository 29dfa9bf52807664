"""Random stratified programs for the differential test, written twice: in
tarno's plain F-Logic syntax and as an answer-set program for clingo.

A program is a list of items (facts and rules) over typed relations:
predicates, the class hierarchy (isa and subclass) and methods (set-valued
and single-valued). The generator keeps every rule safe and every program
stratified by the keys tarno's analysis uses (one per predicate and arity,
one per method name, one for isa and subclass together), except in the
category "unstratified", whose programs put a negation or an aggregate on a
cycle and must be refused. For clingo, isa is closed under the transitive
subclass relation and subclass is reflexive on every object the program
names, as tarno answers them; each method is a predicate of its own.

generate(seed) answers a Program; its category says what it was made to
exercise. Everything is drawn from random.Random(seed) alone.
"""
import random

# Small domains, so that joins, negations and comparisons meet often.
SYMS = ["a", "b", "c", '"x y"', "f(a)"]
NUMS = [str(n) for n in range(-1, 5)]
# Values that only joins and "=" meet: floats, strings with escapes.
WIDE_SYMS = SYMS + ["#1.5", "#-0.25", "#0.1", '"q\\"t"', '"b\\\\s"', '"l\\nm"']
# The domains of the large programs.
LARGE_SYMS = SYMS + [f"s{i}" for i in range(12)]
LARGE_NUMS = [str(n) for n in range(-1, 16)]
CLASSES = ["cl1", "cl2", "cl3", "cl4"]
OBJECTS = ["a", "b", "c", "d"]
SET_METHODS = ["ms1", "ms2"]
VALUE_METHOD = "mf"
# Methods of the programs that make objects and aggregate shared values:
# "city" and "tag" of made objects, "size" and "amount" numbers.
METHOD_KINDS = {"ms1": "mset", "ms2": "mset", "mf": "mval", "city": "mval", "tag": "mset", "size": "mval",
                "amount": "mset"}
# Function symbols of the objects heads make; "f" is that of the values.
FUNCTIONS = ["f", "g", "addr"]
COMPARISONS = ["<", ">", "<=", ">="]
ARITH = ["+", "-", "*"]
AGGREGATES = ["count", "sum", "min", "max"]
# Constants that only heads of the programs making objects name.
NEW_CONSTANTS = ["nu", "nv"]
# Objects of the programs with equalities; p and q hold values.
EQUALITY_TERMS = ["a", "b", "c", "d", "f(c)", "f(f(c))", "f(a)", "p", "q", "z", "f(z)"]
# Arithmetic in recursive rules is kept within these bounds.
LOW, HIGH = -4, 9

CATEGORIES = {
    # category: weight
    "join": 3,
    "linear-recursion": 3,
    "nonlinear-recursion": 2,
    "mutual-recursion": 2,
    "negation": 3,
    "aggregate": 3,
    "arithmetic": 2,
    "arity-0": 1,
    "flogic": 3,
    "unstratified": 1,
    # without negation and aggregation in rules: also run as the atomized
    # program that the optimizer compiles
    "positive": 2,
    # floats and strings with escapes among the values
    "values": 2,
    # hundreds of facts, arities up to 6
    "large": 1,
    # heads that make objects (function terms, new constants) which later
    # rules name by constants and function terms
    "objects": 3,
    # aggregates over equal values under different hosts
    "aggregate-shared": 3,
    # equalities between objects: compared across tarno's evaluators only
    "equality": 2,
}


class Var:
    def __init__(self, name):
        self.name = name

    def tarno(self):
        return self.name

    clingo = tarno


class Const:
    def __init__(self, text):
        self.text = text

    def tarno(self):
        return self.text

    def clingo(self):
        # clingo has no floats: one is a string holding tarno's text of it
        return f'"{self.text}"' if self.text.startswith("#") else self.text


class Func:
    """A function term over variables and constants: g(X), g(a)."""

    def __init__(self, name, args):
        self.name, self.args = name, list(args)

    def tarno(self):
        return f"{self.name}({','.join(a.tarno() for a in self.args)})"

    def clingo(self):
        return f"{self.name}({','.join(a.clingo() for a in self.args)})"


class Arith:
    def __init__(self, op, left, right):
        self.op, self.left, self.right = op, left, right

    def tarno(self):
        return f"{self.left.tarno()} {self.op} {self.right.tarno()}"

    clingo = tarno

    def vars(self):
        return [t.name for t in (self.left, self.right) if isinstance(t, Var)]


ANON = Var("_")


def names_of(terms):
    found = []
    for t in terms:
        if isinstance(t, Var) and t.name != "_":
            found.append(t.name)
        elif isinstance(t, Arith):
            found.extend(t.vars())
        elif isinstance(t, Func):
            found.extend(names_of(t.args))
    return found


class Atom:
    """A predicate atom, an isa or subclass atom, or a method atom; key is the
    dependency key of tarno's analysis."""

    def __init__(self, kind, name, args):
        self.kind, self.name, self.args = kind, name, list(args)

    @property
    def key(self):
        if self.kind == "pred":
            return f"{self.name}/{len(self.args)}"
        if self.kind in ("isa", "sub"):
            return "isa"
        if self.kind == "eq":
            return "="
        return "method:" + self.name

    def tarno(self):
        a = [t.tarno() for t in self.args]
        if self.kind == "pred":
            return f"{self.name}({','.join(a)})" if a else self.name
        if self.kind == "isa":
            return f"{a[0]} : {a[1]}"
        if self.kind == "sub":
            return f"{a[0]} :: {a[1]}"
        if self.kind == "eq":
            return f"{a[0]} = {a[1]}"
        arrow = "->>" if self.kind == "mset" else "->"
        return f"{a[0]}[{self.name} {arrow} {a[1]}]"

    def clingo(self, head=False):
        a = [t.clingo() for t in self.args]
        if self.kind == "pred":
            name, args = self.name, a
        elif self.kind == "isa":
            name, args = ("zz_isa" if head else "zz_isaall"), a
        elif self.kind == "sub":
            name, args = ("zz_sub" if head else "zz_subeq"), a
        else:
            name, args = ("zz_ms_" if self.kind == "mset" else "zz_mf_") + self.name, a
        return f"{name}({','.join(args)})" if args else name


class Literal:
    """A body literal: an atom (maybe negated), a comparison or "=", or an
    aggregate N = op{X [groups] ; body}."""

    def __init__(self, kind, **fields):
        self.kind = kind
        self.__dict__.update(fields)

    def tarno(self):
        if self.kind == "atom":
            return ("not " if self.negated else "") + self.atom.tarno()
        if self.kind == "cmp":
            text = f"{self.left.tarno()} {self.op} {self.right.tarno()}"
            return ("not " if self.negated else "") + text
        groups = f" [{','.join(self.groups)}]" if self.groups else ""
        body = ", ".join(l.tarno() for l in self.body)
        return f"{self.result} = {self.op}{{{self.var}{groups} ; {body}}}"

    def clingo_parts(self, index):
        """(literals for the rule, auxiliary rules) in clingo's syntax."""
        if self.kind == "atom":
            return [("not " if self.negated else "") + self.atom.clingo()], []
        if self.kind == "cmp":
            op = "!=" if self.negated and self.op == "=" else self.op
            if self.negated and self.op != "=":
                op = {"<": ">=", ">": "<=", "<=": ">", ">=": "<"}[self.op]
            text = f"{self.left.clingo()} {op} {self.right.clingo()}"
            if getattr(self, "binds", False):
                # "=" binding a variable to a symbol or function term holds
                # only once that object exists
                text += f", zz_obj({self.right.clingo()})"
            return [text], []
        # Solutions differ when any variable of the body differs, the
        # anonymous ones of positive atoms included: each gets a name of its
        # own and every body variable goes into the element.
        named, fresh = [], 0
        literals = []
        for l in self.body:
            if l.kind == "atom" and not l.negated:
                args = []
                for t in l.atom.args:
                    if t is ANON:
                        fresh += 1
                        t = Var(f"ZZ{index}_{fresh}")
                    args.append(t)
                l = Literal("atom", atom=Atom(l.atom.kind, l.atom.name, args), negated=False)
                named += names_of(args)
            elif l.kind == "cmp":
                named += names_of([l.left, l.right])
            literals.append(l)
        body = ", ".join(part for l in literals for part in l.clingo_parts(index)[0])
        guard = f"zz_agg{index}({','.join(self.groups)})" if self.groups else f"zz_agg{index}"
        aux = [f"{guard} :- {body}."]
        element = ",".join(dict.fromkeys([self.var] + named))
        parts = [f"{self.result} = #{self.op}{{{element} : {body}}}"]
        if self.groups or self.op in ("min", "max"):
            parts.insert(0, guard)
        return parts, aux

    def keys(self):
        """(positive keys, negative keys) this literal reads."""
        if self.kind == "atom":
            return ([], [self.atom.key]) if self.negated else ([self.atom.key], [])
        if self.kind == "cmp":
            return [], []
        return [], [k for l in self.body for k in sum(l.keys(), [])]


class Rule:
    def __init__(self, head, body):
        self.head, self.body = head, body

    def tarno(self):
        if not self.body:
            return self.head.tarno() + "."
        return f"{self.head.tarno()} :- {', '.join(l.tarno() for l in self.body)}."

    def clingo(self, index):
        parts, aux = [], []
        for offset, literal in enumerate(self.body):
            p, a = literal.clingo_parts(f"{index}_{offset}")
            parts += p
            aux += a
        head = self.head.clingo(head=True)
        return aux + [f"{head} :- {', '.join(parts)}." if parts else f"{head}."]


def is_safe(rule):
    """Every variable of the head, of a negated literal and of a comparison is
    bound by a positive atom or an "=" in some order; an aggregate's body is
    safe on its own and binds its variable and groups."""
    bound = bound_by(rule.body)
    return bound is not None and set(names_of(rule.head.args)) <= bound


def bound_by(body):
    """The variables a safe body binds; None when it is not safe."""
    bound = set()
    pending = list(body)
    progress = True
    while pending and progress:
        progress = False
        for literal in list(pending):
            if literal.kind == "atom" and not literal.negated and literal.atom.kind != "sub":
                bound |= set(names_of(literal.atom.args))
            elif literal.kind == "atom":
                if not set(names_of(literal.atom.args)) <= bound:
                    continue
            elif literal.kind == "cmp":
                left, right = names_of([literal.left]), names_of([literal.right])
                if literal.op == "=" and not literal.negated and isinstance(literal.left, Var) \
                        and set(right) <= bound:
                    bound |= set(left)
                elif not set(left + right) <= bound:
                    continue
            else:
                inner = bound_by(literal.body)
                if inner is None or not {literal.var} | set(literal.groups) <= inner:
                    return None
                bound |= {literal.result} | set(literal.groups)
            pending.remove(literal)
            progress = True
    return None if pending else bound


class Program:
    def __init__(self, seed, category):
        self.seed, self.category = seed, category
        self.items = []          # Rule objects; facts have an empty body
        self.relations = {}      # key -> (kind, name, types)
        self.queries = []        # bodies asked after the evaluation
        self.refused = False     # whether tarno must refuse it
        self.consults = 1        # consulted in this many files, in order
        self.eval_between = False  # evaluated after every consult, if positive
        self.forget = False      # forgetIDB, evaluated again and asked again
        self.cross = False       # no reference: tarno's evaluators agree
        self.expected_errors = ()  # texts of error reports the program may give

    def tarno(self):
        return "".join(self.parts())

    def parts(self):
        """The texts of the files consulted in order: the items cut into
        self.consults pieces of about the same length."""
        count = max(1, min(self.consults, len(self.items)))
        bounds = [round(len(self.items) * k / count) for k in range(count + 1)]
        return ["".join(item.tarno() + "\n" for item in self.items[bounds[k]:bounds[k + 1]])
                for k in range(count)]

    def copy(self, items):
        """The same program with other items."""
        copy = Program(self.seed, self.category)
        copy.__dict__.update(self.__dict__)
        copy.items = items
        return copy

    def clingo(self):
        lines = [
            "zz_subc(C,D) :- zz_sub(C,D).",
            "zz_subc(C,E) :- zz_sub(C,D), zz_subc(D,E).",
            "zz_isaall(O,C) :- zz_isa(O,C).",
            "zz_isaall(O,D) :- zz_isa(O,C), zz_subc(C,D).",
            "zz_subeq(C,D) :- zz_subc(C,D).",
        ]
        named = set()
        for item in self.items:
            named |= constants_of(item)
        lines += [f"zz_subeq({c},{c})." for c in sorted(named)]
        # Asked with its superclass free, a class is its own subclass only
        # when the hierarchy names it (as a class of an object, a subclass or
        # a superclass).
        lines += ["zz_insub(C) :- zz_sub(C,_).", "zz_insub(C) :- zz_sub(_,C).", "zz_insub(C) :- zz_isa(_,C)."]
        lines += [f"zz_subeq_{c}(X) :- zz_subc({c},X).\nzz_subeq_{c}({c}) :- zz_insub({c})." for c in CLASSES]
        lines += self.existence()
        for index, item in enumerate(self.items):
            lines += item.clingo(index)
        for index, body in enumerate(self.queries):
            head = Atom("pred", f"zz_query_{index}", [Var(n) for n in query_variables(body)])
            lines += Rule(head, body).clingo(f"q{index}")
        for kind, name, types in self.observed():
            lines.append(f"#show {clingo_name(kind, name)}/{len(types)}.")
        return "\n".join(lines) + "\n"

    def existence(self):
        """zz_obj(T) for every object T that a stored fact names, at any depth
        of its function terms: those an "=" may bind a variable to."""
        stored = {}
        for item in self.items:
            atom = item.head
            stored[atom.clingo(head=True).split("(")[0]] = len(atom.args)
        lines = []
        for name, arity in sorted(stored.items()):
            for k in range(arity):
                args = ",".join("X" if j == k else "_" for j in range(arity))
                lines.append(f"zz_obj(X) :- {name}({args}).")
        lines += [f"zz_obj(X) :- zz_obj({f}(X))." for f in FUNCTIONS]
        return lines

    def observed(self):
        """The relations compared: every predicate, isa, the superclasses of
        every class and every method, in a fixed order."""
        keys = set()
        for item in self.items:
            keys.add(item.head.key)
            for literal in item.body:
                for k in sum(literal.keys(), []):
                    keys.add(k)
        result = []
        for kind, name, types in sorted(self.relations.values()):
            if kind == "pred" and f"{name}/{len(types)}" in keys:
                result.append((kind, name, types))
        if "isa" in keys:
            result.append(("isa", "", ["s", "s"]))
            result += [("sub", c, ["s"]) for c in CLASSES]
        for m, kind in sorted(METHOD_KINDS.items()):
            if "method:" + m in keys:
                result.append((kind, m, ["s", "s"]))
        for index, body in enumerate(self.queries):
            result.append(("query", str(index), ["x"] * len(query_variables(body))))
        return result

    def is_positive(self):
        """Whether no rule negates an atom or aggregates: then the order of
        evaluation cannot matter and the atomized program, evaluated whole,
        must answer the same."""
        return not self.refused and not any(
            literal.kind == "agg" or (literal.kind == "atom" and literal.negated)
            for item in self.items for literal in item.body)

    def features(self):
        """What the program exercises beyond its category, for the summary."""
        found = []
        heads = [item.head for item in self.items if item.body]

        def made(term):
            return isinstance(term, Func) or (isinstance(term, Const) and term.text in NEW_CONSTANTS)
        if any(made(t) for atom in heads for t in atom.args):
            found.append("objects made in heads")
        for item in self.items:
            for literal in item.body:
                if literal.kind == "agg":
                    names = {n for l in literal.body if l.kind == "atom" and not l.negated
                             for n in names_of(l.atom.args) + ["_"] * sum(t is ANON for t in l.atom.args)}
                    if names - {literal.var} - set(literal.groups):
                        found.append("aggregates over shared values")
                        break
            else:
                continue
            break
        if self.consults > 1:
            found.append("several consults")
        if self.forget:
            found.append("forgetIDB and evaluation again")
        return found

    def ask(self, relation):
        """The query tarno answers for an observed relation, over A1, A2, ...
        (a query of the program over its own variables)."""
        kind, name, types = relation
        if kind == "query":
            return ", ".join(l.tarno() for l in self.queries[int(name)]) + "."
        return query(kind, name, types)

    def remove(self, index):
        """A copy without item index."""
        return self.copy(self.items[:index] + self.items[index + 1:])


def clingo_name(kind, name):
    return {"pred": name, "isa": "zz_isaall", "sub": "zz_subeq_" + name, "mset": "zz_ms_" + name,
            "mval": "zz_mf_" + name, "query": "zz_query_" + name}[kind]


def query_variables(body):
    """The named variables of a query body in the order of their numbers:
    the columns of its answers."""
    found = set()
    for literal in body:
        if literal.kind == "atom":
            found |= set(names_of(literal.atom.args))
        elif literal.kind == "cmp":
            found |= set(names_of([literal.left, literal.right]))
    return sorted(found, key=lambda n: int(n[1:]))


def query(kind, name, types):
    """The query tarno answers for an observed relation, over A1, A2, ..."""
    args = [f"A{i + 1}" for i in range(len(types))]
    if kind == "pred":
        return f"{name}({','.join(args)})." if args else f"{name}."
    if kind == "isa":
        return "A1 : A2."
    if kind == "sub":
        return f"{name} :: A1."
    arrow = "->>" if kind == "mset" else "->"
    return f"A1[{name} {arrow} A2]."


def constants_of(item):
    found = set()

    def walk(term):
        if isinstance(term, Const) and not term.text.lstrip("-").isdigit():
            found.add(term.clingo())
        elif isinstance(term, Arith):
            walk(term.left)
            walk(term.right)
        elif isinstance(term, Func):
            for t in term.args:
                walk(t)

    def literal_terms(literal):
        if literal.kind == "atom":
            for t in literal.atom.args:
                walk(t)
        elif literal.kind == "cmp":
            walk(literal.left)
            walk(literal.right)
        else:
            for l in literal.body:
                literal_terms(l)

    for t in item.head.args:
        walk(t)
    for literal in item.body:
        literal_terms(literal)
    return found


class Generator:
    def __init__(self, seed, category=None, leave_out=()):
        self.rng = random.Random(seed)
        names = [name for name in CATEGORIES if name not in leave_out]
        self.category = category or self.rng.choices(names, [CATEGORIES[n] for n in names])[0]
        self.program = Program(seed, self.category)
        self.fresh = 0
        self.stratum = {}        # key -> stratum of its rules; absent: facts only
        self.syms = {"values": WIDE_SYMS, "large": LARGE_SYMS}.get(self.category, SYMS)
        self.nums = LARGE_NUMS if self.category == "large" else NUMS
        self.large = self.category == "large"

    # -- relations and facts ------------------------------------------------
    def relation(self, kind, name, types):
        key = Atom(kind, name, [ANON] * len(types)).key if kind == "pred" else None
        self.program.relations[key or kind + name] = (kind, name, types)
        return (kind, name, types)

    def value(self, t):
        return Const(self.rng.choice(self.nums if t == "n" else self.syms))

    def fact(self, atom):
        self.program.items.append(Rule(atom, []))

    def edb(self):
        rng = self.rng
        preds = []
        for i in range(rng.randint(2, 4)):
            arity = rng.choice([1, 2, 2, 3, 4, 5, 6] if self.large else [0, 1, 1, 2, 2, 2, 3])
            types = [rng.choice("ns") for _ in range(arity)]
            preds.append(self.relation("pred", f"e{i + 1}", types))
            if arity == 0:
                if rng.random() < 0.7:
                    self.fact(Atom("pred", f"e{i + 1}", []))
                continue
            for _ in range(rng.randint(40, 160) if self.large else rng.randint(3, 8)):
                self.fact(Atom("pred", f"e{i + 1}", [self.value(t) for t in types]))
        return preds

    def flogic_facts(self):
        rng = self.rng
        for _ in range(rng.randint(1, 4)):
            self.fact(Atom("isa", "", [Const(rng.choice(OBJECTS)), Const(rng.choice(CLASSES))]))
        for _ in range(rng.randint(0, 3)):
            i, j = sorted(rng.sample(range(len(CLASSES)), 2))
            self.fact(Atom("sub", "", [Const(CLASSES[i]), Const(CLASSES[j])]))
        for _ in range(rng.randint(0, 4)):
            self.fact(Atom("mset", rng.choice(SET_METHODS), [Const(rng.choice(OBJECTS)), self.value("s")]))
        for o in rng.sample(OBJECTS, rng.randint(0, 2)):
            self.fact(Atom("mval", VALUE_METHOD, [Const(o), self.value("s")]))
        self.relation("isa", "", ["s", "s"])

    # -- rule bodies --------------------------------------------------------
    def var(self, scope, t):
        self.fresh += 1
        name = f"V{self.fresh}"
        scope.append((name, t))
        return Var(name)

    def usable(self, sources, key_stratum, negative):
        """Relations a rule of stratum key_stratum may read."""
        result = []
        for rel in sources:
            s = self.stratum.get(self.key_of(rel), -1)
            if s < key_stratum or (not negative and s == key_stratum):
                result.append(rel)
        return result

    def key_of(self, rel):
        kind, name, types = rel
        return Atom(kind, name, [ANON] * len(types)).key

    def atom_over(self, rel, scope, bound_only=False, allow_anon=True):
        """An atom over rel: joins on variables of the scope, constants,
        repeated and anonymous variables, or new variables."""
        kind, name, types = rel
        rng = self.rng
        args = []
        if kind == "isa":
            # A class variable would also meet the classes a configuration
            # brings along (text() : text()).
            types = types[:1]
        for t in types:
            same = [n for n, tt in scope if tt == t]
            if same and (bound_only or rng.random() < 0.45):
                args.append(Var(rng.choice(same)))
                continue
            r = rng.random()
            if r < 0.15 or (bound_only and (r < 0.5 or not allow_anon)):
                args.append(self.value(t) if kind != "isa" or rng.random() < 0.5 else Const(rng.choice(CLASSES)))
            elif (r < 0.25 or bound_only) and allow_anon:
                args.append(ANON)
            else:
                args.append(self.var(scope, t))
        if kind == "isa":
            args.append(Const(rng.choice(CLASSES)))
        if kind == "sub":
            args = [a if not (isinstance(a, Var) and a.name == "_") else Const(rng.choice(CLASSES)) for a in args]
        return Atom(kind, name, args)

    def positive(self, sources, scope, stratum, must=None):
        rel = must or self.rng.choice(self.usable(sources, stratum, False))
        if rel[0] == "sub":
            # Both sides bound, one at least by a symbol variable of the scope:
            # a class is its own subclass only once it is an object, which two
            # constants would make depend on the order of evaluation.
            bound = self.pick(scope, "s")
            if not bound:
                return self.positive([r for r in sources if r[0] != "sub"], scope, stratum)
            other = self.pick(scope, "s")
            args = [Var(bound), Var(other) if other else Const(self.rng.choice(CLASSES))]
            if self.rng.random() < 0.5:
                args.reverse()
            return Literal("atom", atom=Atom("sub", "", args), negated=False)
        return Literal("atom", atom=self.atom_over(rel, scope), negated=False)

    def pick(self, scope, t):
        same = [n for n, tt in scope if tt == t]
        return self.rng.choice(same) if same and self.rng.random() < 0.8 else None

    def negative(self, sources, scope, stratum):
        options = self.usable(sources, stratum, True)
        if not options:
            return None
        rel = self.rng.choice(options)
        if rel[0] == "sub":
            return None
        atom = self.atom_over(rel, list(scope), bound_only=True)
        return Literal("atom", atom=atom, negated=True)

    def comparison(self, scope):
        rng = self.rng
        nums = [n for n, t in scope if t == "n"]
        if not nums:
            syms = [n for n, t in scope if t == "s"]
            if len(syms) < 1:
                return None
            other = Var(rng.choice(syms)) if rng.random() < 0.5 else self.value("s")
            return Literal("cmp", op="=", left=Var(rng.choice(syms)), right=other, negated=rng.random() < 0.5)
        left = Var(rng.choice(nums))
        # Mostly over another variable, which some other literal may bind.
        others = [n for n in nums if n != left.name] or nums
        if rng.random() < 0.5:
            right = Arith(rng.choice(ARITH), Var(rng.choice(others)), self.value("n") if rng.random() < 0.5
                          else Const(str(rng.randint(0, 3))))
        else:
            right = Var(rng.choice(others)) if rng.random() < 0.6 else self.value("n")
        op = rng.choice(COMPARISONS + ["="])
        return Literal("cmp", op=op, left=left, right=right, negated=op == "=" and rng.random() < 0.3)

    def assignment(self, scope, recursive):
        """Z = X op Y with Z new; bounded when the rule is recursive."""
        rng = self.rng
        nums = [n for n, t in scope if t == "n"]
        if not nums:
            return []
        right = Arith(rng.choice(ARITH), Var(rng.choice(nums)),
                      Var(rng.choice(nums)) if rng.random() < 0.4 else Const(str(rng.randint(0, 3))))
        target = self.var(scope, "n")
        literals = [Literal("cmp", op="=", left=target, right=right, negated=False)]
        if recursive:
            literals += [Literal("cmp", op="<=", left=target, right=Const(str(HIGH)), negated=False),
                         Literal("cmp", op=">=", left=target, right=Const(str(LOW)), negated=False)]
        return literals

    def aggregate(self, sources, scope, stratum):
        rng = self.rng
        options = [r for r in self.usable(sources, stratum, True) if r[2] and r[0] != "sub"]
        if not options:
            return None
        inner = []
        body = [Literal("atom", atom=self.atom_over(rng.choice(options), inner), negated=False)]
        if rng.random() < 0.4:
            body.append(Literal("atom", atom=self.atom_over(rng.choice(options), inner), negated=False))
        if not inner:
            return None
        if rng.random() < 0.3:
            extra = self.negative(options, inner, stratum) or self.comparison(inner)
            if extra:
                body.append(extra)
        op = rng.choice(AGGREGATES)
        candidates = [n for n, t in inner if t == "n" or op == "count"]
        if not candidates:
            op = "count"
            candidates = [n for n, _ in inner]
        x = rng.choice(candidates)
        rest = [(n, t) for n, t in inner if n != x]
        groups = [(n, t) for n, t in rng.sample(rest, rng.randint(0, min(2, len(rest))))]
        if self.category == "aggregate-shared":
            # An equal value under different hosts counts once per host:
            # hosts are mostly neither grouped nor named.
            groups = groups[:1] if rng.random() < 0.3 else []
            self.unname(body, {x} | {n for n, _ in groups})
        result = self.var(scope, "n")
        scope.extend(groups)
        return Literal("agg", op=op, var=x, groups=[n for n, _ in groups], body=body, result=result.name)

    def unname(self, body, keep):
        """Some variables that one positive atom of body alone names become
        anonymous."""
        uses = {}
        for literal in body:
            terms = literal.atom.args if literal.kind == "atom" else [literal.left, literal.right]
            for n in names_of(terms):
                uses[n] = uses.get(n, 0) + (1 if literal.kind == "atom" and not literal.negated else 99)
        for literal in body:
            if literal.kind == "atom" and not literal.negated:
                literal.atom.args = [ANON if isinstance(t, Var) and uses.get(t.name) == 1 and t.name not in keep
                                     and self.rng.random() < 0.5 else t for t in literal.atom.args]

    def rule(self, head_rel, sources, stratum, recursive_with=None, recursive_twice=False):
        """A safe rule for head_rel; recursive_with is a relation of the same
        stratum that the body reads."""
        rng = self.rng
        scope = []
        body = []
        feature = self.category
        if feature == "aggregate-shared":
            feature = "aggregate"
        if recursive_with:
            body.append(self.positive(sources, scope, stratum, must=recursive_with))
            if recursive_twice:
                body.append(self.positive(sources, scope, stratum, must=recursive_with))
        for _ in range(rng.randint(0 if body else 1, 2 if self.large else 3)):
            body.append(self.positive([r for r in sources if self.stratum.get(self.key_of(r), -1) < stratum]
                                      or sources, scope, stratum))
        positive = feature == "positive"
        if feature == "aggregate" or (not positive and rng.random() < 0.12):
            agg = self.aggregate(sources, scope, stratum)
            if agg:
                body.append(agg)
        if feature == "negation" or (not positive and rng.random() < 0.25):
            for _ in range(rng.randint(1, 2)):
                neg = self.negative(sources, scope, stratum)
                if neg:
                    body.append(neg)
        if feature == "arithmetic" or rng.random() < 0.15:
            body += self.assignment(scope, recursive_with is not None)
        comparisons = rng.randint(1, 2) if feature in ("arithmetic", "join") else int(rng.random() < 0.4)
        for _ in range(comparisons):
            cmp = self.comparison(scope)
            if cmp:
                body.append(cmp)
        rng.shuffle(body)
        head = self.head(head_rel, scope)
        return Rule(head, body)

    def head(self, rel, scope):
        kind, name, types = rel
        args = []
        for t in types:
            same = [n for n, tt in scope if tt == t]
            args.append(Var(self.rng.choice(same)) if same and self.rng.random() < 0.9 else self.value(t))
        if kind == "isa":
            args[1] = Const(self.rng.choice(CLASSES))
        return Atom(kind, name, args)

    # -- whole programs -----------------------------------------------------
    def idb(self, sources):
        """Derived relations in up to three strata and their rules."""
        rng = self.rng
        category = self.category
        derived = []
        count = rng.randint(2, 4)
        for i in range(count):
            arity = rng.choice([0, 1, 1, 2, 2, 3] + [4, 5, 6] * self.large) if category != "arity-0" or i else 0
            types = [rng.choice("ns") for _ in range(arity)]
            rel = self.relation("pred", f"p{i + 1}", types)
            derived.append(rel)
            self.stratum[self.key_of(rel)] = min(i, 2) if category != "mutual-recursion" else i // 2
        if category == "flogic" or (category not in ("unstratified", "objects", "equality")
                                    and rng.random() < 0.2):
            self.flogic_facts()
            sources = sources + [("isa", "", ["s", "s"]), ("sub", "", ["s", "s"])]
            heads = [("isa", "", ["s", "s"])] + [("mset", m, ["s", "s"]) for m in SET_METHODS]
            sources = sources + heads[1:] + [("mval", VALUE_METHOD, ["s", "s"])]
            for h in heads:
                if rng.random() < 0.6:
                    self.stratum[self.key_of(h)] = rng.randint(0, 2)
                    derived.append(h)
        everything = sources + derived
        for rel in derived:
            s = self.stratum[self.key_of(rel)]
            base = [r for r in sources if self.stratum.get(self.key_of(r), -1) < s] or sources
            self.add(self.rule(rel, base + [r for r in derived if self.stratum[self.key_of(r)] < s], s))
            same = [r for r in derived if self.stratum[self.key_of(r)] == s and r[0] != "isa" or r is rel]
            recursive = category.endswith("recursion") or rng.random() < 0.3
            if recursive:
                partner = rng.choice(same) if category == "mutual-recursion" else rel
                self.add(self.rule(rel, everything, s, recursive_with=partner,
                                   recursive_twice=category == "nonlinear-recursion" or rng.random() < 0.2))
            if rng.random() < 0.4:
                self.add(self.rule(rel, everything, s))
        if category == "arity-0":
            rel = rng.choice([r for r in derived if r[0] == "pred"])
            s = self.stratum[self.key_of(rel)]
            zero = self.relation("pred", "z", [])
            self.stratum[self.key_of(zero)] = s + 1
            body = [self.positive(everything, [], s + 1, must=rel)] if rng.random() < 0.5 else []
            body.append(Literal("atom", atom=Atom("pred", rel[1], [ANON] * len(rel[2])), negated=True))
            self.add(Rule(Atom("pred", "z", []), body))
        return derived

    def add(self, rule):
        if is_safe(rule):
            self.program.items.append(rule)

    def unstratified(self, derived, sources):
        """A negation or aggregate on a cycle of derived relations."""
        rng = self.rng
        preds = [r for r in derived if r[0] == "pred"]
        first, second = rng.choice(preds), rng.choice(preds)
        for head, read in ((first, second), (second, first)):
            scope = []
            body = [self.positive(sources, scope, 99)]
            if rng.random() < 0.7 or head is first:
                neg = Literal("atom", atom=self.atom_over(read, list(scope), bound_only=True), negated=True)
                if read[2] and rng.random() < 0.3:
                    inner = []
                    agg_body = [Literal("atom", atom=self.atom_over(read, inner), negated=False)]
                    neg = Literal("agg", op="count", var=(inner or [("_", "")])[0][0], groups=[],
                                  body=agg_body, result=self.var(scope, "n").name) if inner else neg
                body.append(neg)
            else:
                body.append(self.positive(sources, scope, 99, must=read))
            rule = Rule(self.head(head, scope), body)
            if is_safe(rule):
                self.program.items.append(rule)
            else:
                self.program.items.append(Rule(Atom("pred", head[1], [Const("a") if t == "s" else Const("1")
                                                                       for t in head[2]]),
                                               [Literal("atom", atom=Atom("pred", read[1], [ANON] * len(read[2])),
                                                        negated=True)]))

    def query(self, relations):
        """A body asked at the prompt after the evaluation: atoms over every
        relation, negation, comparisons and arithmetic in any order."""
        rng = self.rng
        scope = []
        body = [self.positive(relations, scope, 99) for _ in range(rng.randint(1, 3))]
        if rng.random() < 0.3:
            neg = self.negative(relations, scope, 99)
            if neg:
                body.append(neg)
        if rng.random() < 0.3:
            body += self.assignment(scope, False)
        if rng.random() < 0.4:
            cmp = self.comparison(scope)
            if cmp:
                body.append(cmp)
        rng.shuffle(body)
        if bound_by(body) is not None:
            self.program.queries.append(body)

    # -- values shared by hosts, objects made by heads, equalities ------------
    def shared_values(self):
        """Numbers under several hosts: "size" (single-valued), "amount"
        (set-valued) and salary(host, number)."""
        rng = self.rng
        values = ["1", "2", "2", "3"]
        hosts = OBJECTS + ["e"]
        for h in rng.sample(hosts, rng.randint(2, 5)):
            self.fact(Atom("mval", "size", [Const(h), Const(rng.choice(values))]))
        for _ in range(rng.randint(2, 6)):
            self.fact(Atom("mset", "amount", [Const(rng.choice(hosts)), Const(rng.choice(values))]))
        salary = self.relation("pred", "salary", ["s", "n"])
        for h in rng.sample(hosts, rng.randint(2, 5)):
            self.fact(Atom("pred", "salary", [Const(h), Const(rng.choice(values))]))
        return [("mval", "size", ["s", "n"]), ("mset", "amount", ["s", "n"]), salary]

    def made_host(self, scope, bound=True):
        """A function term over a variable of the scope (or a constant) or a
        new constant: the name of an object that a head makes."""
        rng = self.rng
        if rng.random() < 0.2:
            return Const(rng.choice(NEW_CONSTANTS))
        if scope and rng.random() < 0.85:
            inner = Var(rng.choice(scope)[0])
        else:
            inner = Const(rng.choice(NEW_CONSTANTS + ["a", "1"]))
        return Func(rng.choice(FUNCTIONS[1:]), [inner])

    def creator(self, readable, index):
        """Rules whose heads make objects (only the namers and the queries
        read what they make); answers the relations they fill."""
        rng = self.rng
        scope = []
        body = [self.positive(readable, scope, 99) for _ in range(rng.randint(1, 2))]
        kind = rng.choice(["mval", "mset", "isa", "pred", "pred", "chain"])
        host = self.made_host(scope)
        if kind == "chain":
            # The object appears rounds after the last new tuple of the body.
            links = [self.relation("pred", f"c{index}_{k}", []) for k in range(rng.randint(1, 3))]
            self.add(Rule(Atom("pred", links[0][1], []), body))
            for first, second in zip(links, links[1:]):
                self.add(Rule(Atom("pred", second[1], []), [Literal("atom", atom=Atom("pred", first[1], []),
                                                                     negated=False)]))
            rel = self.relation("pred", "made", ["s"])
            self.add(Rule(Atom("pred", "made", [Const(rng.choice(NEW_CONSTANTS))]),
                          [Literal("atom", atom=Atom("pred", links[-1][1], []), negated=False)]))
            return [rel]
        if kind == "mval":
            # One value per host: "city" is the same constant everywhere.
            rel = ("mval", "city", ["s", "s"])
            head = Atom("mval", "city", [host, Const('"Rome"')])
        elif kind == "mset":
            rel = ("mset", "tag", ["s", "s"])
            value = Var(rng.choice(scope)[0]) if scope and rng.random() < 0.6 else self.made_host(scope)
            head = Atom("mset", "tag", [host, value])
        elif kind == "isa":
            rel = self.relation("isa", "", ["s", "s"])
            head = Atom("isa", "", [host, Const(rng.choice(CLASSES))])
        else:
            extra = rng.sample(scope, min(len(scope), rng.randint(0, 2)))
            rel = self.relation("pred", f"o{index}", ["s"] + [t for _, t in extra])
            head = Atom("pred", rel[1], [host] + [Var(n) for n, _ in extra])
        self.add(Rule(head, body))
        return [rel]

    def namer(self, index, readable, made, stratum):
        """A rule of the top stratum whose body names an object that heads
        make, by "=", "!=" or an atom over the object."""
        rng = self.rng
        scope = []
        body = [self.positive(readable, scope, 99) for _ in range(rng.randint(0, 2))]
        how = rng.choice(["constant", "function", "function", "atom", "atom", "not"])
        bound = [(n, t) for n, t in scope]
        if how == "constant" or (how in ("function", "not") and not bound):
            target = self.var(scope, "s")
            body.append(Literal("cmp", op="=", left=target, right=Const(rng.choice(NEW_CONSTANTS)), negated=False,
                                binds=True))
        elif how == "function":
            target = self.var(scope, "s")
            body.append(Literal("cmp", op="=", left=target, right=self.made_host(bound), negated=False, binds=True))
        elif how == "not":
            body.append(Literal("cmp", op="=", left=Var(rng.choice(bound)[0]), right=self.made_host(bound),
                                negated=True))
        else:
            kind, name, types = rng.choice(made)
            args = [self.made_host(bound)]
            if kind == "isa":
                args.append(Const(rng.choice(CLASSES)))
            else:
                args += [self.var(scope, t) if rng.random() < 0.8 else ANON for t in types[1:]]
            body.append(Literal("atom", atom=Atom(kind, name, args), negated=False))
        rng.shuffle(body)
        shown = rng.sample(scope, min(len(scope), rng.randint(1, 3)))
        rel = self.relation("pred", f"n{index}", [t for _, t in shown])
        self.stratum[self.key_of(rel)] = stratum
        self.add(Rule(Atom("pred", rel[1], [Var(n) for n, _ in shown]), body))
        return rel

    def objects(self, sources, derived):
        """Creators, and namers above them. Creators read facts and relations
        of any stratum, so that some objects come into being only after a
        negation or an aggregate."""
        rng = self.rng
        made = []
        for index in range(rng.randint(2, 4)):
            made += [rel for rel in self.creator(sources + derived, index) if rel not in made]
        top = max(self.stratum.values(), default=0) + 1
        return made + [self.namer(index, sources + derived + made, made, top)
                       for index in range(rng.randint(1, 3))]

    def equalities(self):
        """Equality facts among objects and function terms, cyclic ones among
        them, maybe a rule deriving equalities; a query for function terms."""
        rng = self.rng
        if rng.random() < 0.5:
            self.fact(Atom("mval", VALUE_METHOD, [Const("p"), Const("z")]))
            self.fact(Atom("mval", VALUE_METHOD, [Const("q"), Const("f(z)")]))
        for _ in range(rng.randint(1, 3)):
            left, right = rng.sample(EQUALITY_TERMS, 2)
            self.fact(Atom("eq", "", [Const(left), Const(right)]))
        pairs = [r for r in self.program.relations.values() if r[0] == "pred" and r[2] == ["s", "s"]]
        if pairs and rng.random() < 0.3:
            # A derived equality can change what any negation or aggregate
            # reads, so it may only follow from relations that none of them
            # depends on: one that keeps the program stratified.
            rng.shuffle(pairs)
            for _, name, _ in pairs:
                rule = Rule(Atom("eq", "", [Var("V0"), Var("V00")]),
                            [Literal("atom", atom=Atom("pred", name, [Var("V0"), Var("V00")]), negated=False)])
                if not negative_cycle(self.program.copy(self.program.items + [rule])):
                    self.add(rule)
                    break
        scope = []
        whole = self.var(scope, "s")
        self.program.queries.append([Literal("cmp", op="=", left=whole,
                                             right=Func("f", [self.var(scope, "s")]), negated=False)])

    def generate(self):
        category = self.category
        if category == "equality":
            self.syms = EQUALITY_TERMS
            self.program.cross = True
            # the report of an equality that would make a name contain itself
            self.program.expected_errors = ("Invalid Equality", " is equated to ", "Equality is not applied.")
        sources = self.edb()
        if category == "aggregate-shared":
            sources += self.shared_values()
        derived = self.idb(sources)
        if category == "objects":
            derived += self.objects(sources, derived)
        if category == "equality":
            self.equalities()
        if category == "unstratified":
            self.unstratified(derived, sources)
        else:
            self.query(sources + derived)
        # Several consults, evaluations in between, a second evaluation
        # after forgetIDB: drawn last, so that they leave the program as it is.
        rng = self.rng
        if rng.random() < 0.3:
            self.program.consults = rng.randint(2, 4)
            self.program.eval_between = rng.random() < 0.5
        self.program.forget = rng.random() < 0.25
        return self.program


def split_args(text):
    """The arguments of a function term's text between its brackets."""
    args, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        depth += 1 if ch == "(" else -1 if ch == ")" else 0
        if ch == "," and depth == 0:
            args.append(text[start:i])
            start = i + 1
    return args + [text[start:]]


def subterms(term):
    """(text, functor) of every symbol and function term in term, at any
    depth; text is None for a term with variables."""
    if isinstance(term, Func):
        found = [t for a in term.args for t in subterms(a)]
        ground = all(text is not None for text, _ in found) and all(not isinstance(a, (Var, Arith))
                                                                    for a in term.args)
        return found + [(term.tarno() if ground else None, f"{term.name}/{len(term.args)}")]
    if not isinstance(term, Const) or term.text[0] in '"#-' or term.text[0].isdigit():
        return []
    name, _, rest = term.text.partition("(")
    if not rest:
        return [(term.text, name + "/0")]
    args = split_args(rest[:-1])
    return [t for a in args for t in subterms(Const(a))] + [(term.text, f"{name}/{len(args)}")]


def object_keys(terms, known):
    """The keys of the objects terms name that facts do not name (known):
    rule heads make them, tests of objects read them."""
    return ["object:" + functor for t in terms for text, functor in subterms(t) if text not in known]


def negative_cycle(program):
    """Whether some negated literal or aggregate reads a key that depends on
    the rule's own head, also through the equalities that rules derive and
    the objects that heads make: tarno refuses such a program."""
    known = {text for item in program.items if not item.body for t in item.head.args for text, _ in subterms(t)}

    def reads(literal, negated, bound):
        """(key, negative) pairs of a body literal. A test of objects reads
        them when it has no variables or binds one that no stored fact
        does."""
        if literal.kind == "atom":
            return [(literal.atom.key, negated or literal.negated)]
        if literal.kind == "cmp":
            names = names_of([literal.left, literal.right])
            if names and (literal.negated or set(names) <= bound):
                return []
            return [(k, negated or literal.negated) for k in object_keys([literal.left, literal.right], known)]
        return [pair for l in literal.body for pair in reads(l, True, bound)]

    def binding(literals):
        return {n for l in literals if l.kind == "atom" and not l.negated for n in names_of(l.atom.args)} | \
            {n for l in literals if l.kind == "agg" for n in binding(l.body)}

    edges = {}
    negative = []
    for item in program.items:
        if not item.body:
            continue
        bound = binding(item.body)
        derived = [item.head.key] + object_keys(item.head.args, known)
        for literal in item.body:
            for key, negated in reads(literal, False, bound):
                for d in derived:
                    edges.setdefault(d, set()).add(key)
                if negated:
                    negative += [(d, key) for d in derived]

    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            k = todo.pop()
            if k == goal:
                return True
            if k not in seen:
                seen.add(k)
                todo += edges.get(k, ())
                # Rules with "=" heads merge objects of every relation, so
                # whatever reads a key also reads what they derive.
                if k != "=":
                    todo.append("=")
        return False

    return any(reaches(read, head) for head, read in negative)


def generate(seed, category=None, leave_out=()):
    """The program of seed: of category, or of a category drawn by weight
    among those not left out."""
    program = Generator(seed, category, leave_out).generate()
    program.refused = negative_cycle(program)
    return program
