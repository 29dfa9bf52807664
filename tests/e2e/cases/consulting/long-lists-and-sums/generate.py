"""Writes the inputs of the case: a list of 100,000 numbers, a list of
100,000 equal elements, a sum of 100,000 terms and a conjunction of 2,000
literals (long.flp), a
rule over the same list to read back a saved object base (check.flp), and
lists nested one level deeper than tarno reads (deep.flp)."""
N = 100000
numbers = "[" + ",".join(str(i) for i in range(N)) + "]"
zeros = "[" + ",".join("0" for i in range(N)) + "]"
with open("long.flp", "w") as f:
    f.write("numbers(%s).\n" % numbers)
    f.write("p(1).\n")
    f.write("total(X) :- X = %s.\n" % " + ".join(["1"] * N))
    f.write("many(X) :- p(X), %s.\n" % ", ".join(["X > 0"] * 2000))
    f.write("whole(yes) :- numbers(%s).\n" % numbers)
    f.write("zeros(%s).\n" % zeros)
    f.write("allzero(yes) :- zeros(%s).\n" % zeros)
with open("check.flp", "w") as f:
    f.write("again(yes) :- numbers(%s).\n" % numbers)
with open("deep.flp", "w") as f:
    f.write("d(%sa%s).\n" % ("[" * 10001, "]" * 10001))
