"""The opening of the performance page that bench/compare writes: the fastest methods for
each kind of value, before the bounds."""

import importlib.machinery
import importlib.util
import os
import unittest

COMPARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench",
                       "compare")
loader = importlib.machinery.SourceFileLoader("compare", COMPARE)
compare = importlib.util.module_from_spec(importlib.util.spec_from_loader("compare", loader))
loader.exec_module(compare)


class Args:
    repetitions = 5


# A small run: a failing method and the hardware method are the fastest and the slowest.
FIGURES = {
    "slot/SUBKEY64/next_u64": 0.5, "fill/SUBKEY64/next_u64": 0.1,
    "slot/RDRAND/next_u64": 110.0, "fill/RDRAND/next_u64": 111.0,
    "slot/MT64/next_u64": 2.5, "fill/MT64/next_u64": 0.5,
    "slot/MT64/uniform53_closed_open": 2.8, "fill/MT64/uniform53_closed_open": 0.7,
    "slot/XOR64/next_u64": 2.2, "fill/XOR64/next_u64": 2.3,
    "slot/PCG64I/next_u64": 1.9, "fill/PCG64I/next_u64": 1.8,
    "slot/XOR128/next_u64": 2.0, "fill/XOR128/next_u64": 1.6,
    "slot/MTHYBRID/uniform_native": 2.4, "fill/MTHYBRID/uniform_native": 0.6,
    "slot/MTHYBRID/uniform_default": 2.3, "fill/MTHYBRID/uniform_default": 0.9,
    "fill/memset/bytes": 0.05,
}


class Opening(unittest.TestCase):
    def setUp(self):
        compare.failing_methods = lambda: {"SUBKEY64"}

    def test_ranks_the_fastest_methods_that_pass_one_call_at_a_time_and_in_bulk(self):
        text = compare.opening(FIGURES)
        self.assertIn("| 64-bit integers | `next_u64` | PCG64I 1.90, XOR128 2.00, XOR64 2.20 | "
                      "MT64 0.50, XOR128 1.60, PCG64I 1.80 |", text)
        # The standard uniform is the method's own where it has one.
        self.assertIn("| standard uniforms | `standard` | MTHYBRID 2.40 | MTHYBRID 0.60 |", text)
        self.assertIn("| 32-bit integers | `next_u32` | — | — |", text)
        self.assertNotIn("SUBKEY64 0.", text)
        self.assertNotIn("RDRAND 1", text)
        self.assertIn("(SUBKEY64, see `docs/quality.md`)", text)
        self.assertIn("RDRAND, which takes about 110 ns", text)
        self.assertIn("MT64 gives 53-bit doubles in 2.80 and 0.70 ns", text)

    def test_the_run_opens_with_it_before_the_bounds(self):
        run = compare.document([], [], [], FIGURES, Args(), False)
        self.assertTrue(run.startswith("Which method is fastest for what"))
        self.assertLess(run.index("| to draw |"), run.index("## Ratios"))


def facts(kind, date, widest=None):
    return {"kind": kind, "processor": f"Processor {kind}", "instruction_set": kind,
            "processor_instruction_set": widest or kind, "date": date}


class Machines(unittest.TestCase):
    """The page keeps the last run on each kind of machine and opens with which they were."""

    def test_a_run_replaces_its_own_kinds_run_and_keeps_the_others(self):
        first = compare.page({"avx512": (facts("avx512", "2026-12-25"), "## Ratios\n\nold 512"),
                              "avx2": (facts("avx2", "2026-12-20"), "## Ratios\n\nold 2")})
        runs = compare.kept_runs(first)
        self.assertEqual(set(runs), {"avx512", "avx2"})
        runs["avx2"] = (facts("avx2", "2026-12-31"), compare.demoted("## Ratios\n\nnew 2"))
        second = compare.page(runs)
        self.assertIn("old 512", second)
        self.assertIn("new 2", second)
        self.assertNotIn("old 2", second)
        # The newest run first, in the opening table and in the sections.
        self.assertLess(second.index("| AVX2 | Processor avx2 | AVX2; the processor has no "
                                     "AVX-512 | 2026-12-31 |"),
                        second.index("| AVX-512 | Processor avx512 | AVX-512 | 2026-12-25 |"))
        self.assertLess(second.index("## On the AVX2 machine"),
                        second.index("## On the AVX-512 machine"))
        self.assertIn("### Ratios", second)
        self.assertEqual(compare.kept_runs(second)["avx512"], runs["avx512"])

    def test_a_capped_run_says_what_the_processor_has(self):
        self.assertEqual(compare.instruction_sets_text(facts("avx2", "2026-12-31", "avx512")),
                         "AVX2, capped by QELRNG_ISA (the processor has AVX-512)")
        self.assertEqual(compare.instruction_sets_text(facts("avx512", "2026-12-31")), "AVX-512")

    def test_the_kind_is_the_instruction_set_the_run_recorded(self):
        report = {"context": {"qelrng_instruction_set": "avx2",
                              "qelrng_processor_instruction_set": "avx512"}}
        run = compare.run_facts(report)
        self.assertEqual((run["kind"], run["processor_instruction_set"]), ("avx2", "avx512"))


if __name__ == "__main__":
    unittest.main()
