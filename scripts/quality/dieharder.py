"""The dieharder side of a run: its command line and the result rows it prints.

dieharder reads the generator's words from standard input (generator 200, raw 32-bit
little-endian words) and prints one row per test result, with the columns chosen here:

    test_name|ntup|tsamples|psamples|p-value|Assessment
"""

import re
import subprocess

# Generator 200 is dieharder's raw reader of standard input.
STDIN_RAW_GENERATOR = "200"
ROW_FLAGS = ["-D", "test_name", "-D", "ntuple", "-D", "tsamples", "-D", "psamples",
             "-D", "pvalues", "-D", "assessment"]
VERDICTS = ("PASSED", "WEAK", "FAILED")


def command(test):
    """The dieharder command for one test, or for the whole battery with None.

    A test is its number (`dieharder -l`), or NUMBER:NTUPLE for one result of a test that
    the battery runs at several ntuple values (such as 203:26, rgb_lagged_sum at lag 26).
    dieharder runs one -d test at a time: the last one given. stdbuf makes it hand each row
    on as it is printed, so progress shows while the battery runs instead of at its end.
    """
    if test is None:
        selection = ["-a"]
    else:
        number, _, ntuple = test.partition(":")
        selection = ["-d", number, *(["-n", ntuple] if ntuple else [])]
    return ["stdbuf", "-oL", "dieharder", "-g", STDIN_RAW_GENERATOR, *selection, *ROW_FLAGS]


def parse_row(line):
    """One result row as a dict, or None for anything else dieharder prints."""
    fields = [field.strip() for field in line.split("|")]
    if len(fields) != 6 or fields[5] not in VERDICTS:
        return None
    name, ntup, tsamples, psamples, p_value, verdict = fields
    return {"test": name, "ntup": int(ntup), "tsamples": int(tsamples),
            "psamples": int(psamples), "p_value": float(p_value), "verdict": verdict}


def version():
    """The installed dieharder's version, as its banner states it."""
    try:
        banner = subprocess.run(["dieharder", "-l"], capture_output=True, text=True,
                                check=True).stdout
    except (OSError, subprocess.CalledProcessError) as problem:
        raise RuntimeError(f"dieharder does not run ({problem}); it is the Debian package "
                           "dieharder") from problem
    found = re.search(r"dieharder version (\S+)", banner)
    if found is None:
        raise RuntimeError("dieharder -l printed no version banner")
    return found.group(1)
