"""The results file: every run of dieharder on every method, and what it says of each.

Layout (JSON):

    {"dieharder": "3.31.1",
     "methods": {"MT64": {"word_width": 64, "slot": "next_u64", "seed": 1234567,
                          "runs": [{"seed": 1234567, "tests": "all", "finished": "...",
                                    "results": [{"test": ..., "ntup": ..., "tsamples": ...,
                                                 "psamples": ..., "p_value": ...,
                                                 "verdict": "PASSED"}, ...]}]}}}

A method is listed from the moment a run is planned; it is pending until a run of the
whole battery ("tests": "all") is recorded. "seed" is null for a method that takes none.
A later run with the same seed and test selection replaces the earlier one.
"""

import json
import math
import os

ALL_TESTS = "all"
# dieharder calls a result WEAK when p lies outside [0.005, 0.995]: 1 % of the results of
# a sound generator.
WEAK_CHANCE = 0.01
# More WEAK results than a sound generator shows once in a thousand batteries make the
# method "weak"; fewer are what chance gives.
WEAK_COUNT_CHANCE = 0.001


def load(path):
    if not os.path.exists(path):
        return {"dieharder": None, "methods": {}}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(store, path):
    """Writes the whole file anew and then renames it, so a reader never sees half."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8") as f:
        json.dump(store, f, indent=1)
        f.write("\n")
    os.replace(partial, path)


def plan(store, name, word_width, slot, seed):
    """Lists a method with the way it is drawn, keeping the runs it already has."""
    entry = store["methods"].setdefault(name, {"runs": []})
    entry.update({"word_width": word_width, "slot": slot, "seed": seed})


def record(store, name, run):
    entry = store["methods"][name]
    entry["runs"] = [r for r in entry["runs"]
                     if (r["seed"], r["tests"]) != (run["seed"], run["tests"])]
    entry["runs"].append(run)


def battery_run(entry):
    """The latest run of the whole battery on a method, or None while it is pending."""
    batteries = [r for r in entry["runs"] if r["tests"] == ALL_TESTS]
    return batteries[-1] if batteries else None


def reruns(entry):
    """The runs of chosen tests, made to look again at a result of the battery."""
    return [r for r in entry["runs"] if r["tests"] != ALL_TESTS]


def counts(run):
    """How many results of a run passed, were weak and failed."""
    verdicts = [r["verdict"] for r in run["results"]]
    return {v: verdicts.count(v) for v in ("PASSED", "WEAK", "FAILED")}


def chance_weak_limit(result_count):
    """The most WEAK results that chance explains among result_count of a sound generator:
    the largest k whose Poisson tail P(X >= k) is not below WEAK_COUNT_CHANCE."""
    expected = WEAK_CHANCE * result_count
    k, term, below = 0, math.exp(-expected), 0.0
    while 1.0 - below - term >= WEAK_COUNT_CHANCE:
        below += term
        k += 1
        term *= expected / k
    return k


def quality_word(entry):
    """One word for a method: passes, weak, fails, or pending without a battery run."""
    run = battery_run(entry)
    if run is None:
        return "pending"
    c = counts(run)
    if c["FAILED"] > 0:
        return "fails"
    if c["WEAK"] > chance_weak_limit(len(run["results"])):
        return "weak"
    return "passes"
