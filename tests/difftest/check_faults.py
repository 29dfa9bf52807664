#!/usr/bin/env python3
"""The differential test fails when tarno answers right but reports an error,
and when it loses an answer row: difftest.py runs over faulty_tarno.sh, which
adds one of these faults to the real program.

  check_faults.py TARNO
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    tarno = os.path.abspath(sys.argv[1])
    failures = []
    for fault, sign in (("report", "on standard error: *** ERROR : Internal transformation failed"),
                        ("row", "missing [(")):
        env = dict(os.environ, TARNO_REAL=tarno, FAULT=fault)
        run = subprocess.run([sys.executable, os.path.join(HERE, "difftest.py"), "--tarno",
                              os.path.join(HERE, "faulty_tarno.sh"), "--seed", "1", "--count", "1",
                              "--category", "join"], env=env, capture_output=True, text=True)
        if run.returncode != 1 or sign not in run.stdout or "mismatches: 0 " in run.stdout:
            failures.append(f"fault {fault}: status {run.returncode}, output:\n{run.stdout}{run.stderr}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
