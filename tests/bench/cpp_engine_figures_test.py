"""The C++ engine's section of the performance page, on fixed figures: each row is ours over
the inline Twister of the same work, held against the bound, and rows without both
figures are left out."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import cpp_engine_figures  # noqa: E402

FIGURES = {
    "cpp_engine/uniform_real/inline_mt19937": 2.0,
    "cpp_engine/uniform_real/MT64": 1.2,
    "cpp_engine/uniform_real/FRY4X64": 1.6,
    "cpp_engine/shuffle/inline_mt19937": 3.0,
    "cpp_engine/shuffle/MT64": 3.3,
    "cpp_engine/normal/MT64": 9.0,  # no peer figure: no row
}


class Section(unittest.TestCase):
    def test_rows_are_ratios_to_the_inline_twister_held_against_the_bound(self):
        rows = cpp_engine_figures.ratio_rows(FIGURES)
        self.assertEqual([(work, method) for work, method, *_ in rows],
                         [("uniform_real", "MT64"), ("uniform_real", "FRY4X64"),
                          ("shuffle", "MT64")])
        ratios = {(work, method): (round(ratio, 2), met)
                  for work, method, _, _, ratio, met in rows}
        self.assertEqual(ratios[("uniform_real", "MT64")], (0.6, True))
        self.assertEqual(ratios[("uniform_real", "FRY4X64")], (0.8, False))
        self.assertEqual(ratios[("shuffle", "MT64")], (1.1, False))

    def test_the_section_counts_the_bounds_met_and_is_empty_without_figures(self):
        text = cpp_engine_figures.section(FIGURES)
        self.assertIn("## C++ engine", text)
        self.assertIn("\n1 of 3 ratios are within 0.7.", text)
        self.assertIn("| uniform_real | MT64 | 1.20 | 2.00 | 0.60 | yes |", text)
        self.assertEqual(cpp_engine_figures.section({}), "")


if __name__ == "__main__":
    unittest.main()
