"""The variates' section of the performance page on fixed figures: each ratio against its
peer and bound, the goals, and a chart with ours and the peers."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import variates_figures  # noqa: E402

FIGURES = {
    "variates/normal/MT64": 0.9, "variates/normal/peer/boost_ziggurat": 3.0,
    "variates/exponential/MT64": 1.5, "variates/exponential/peer/boost_ziggurat": 3.0,
    "variates/integers/MT64": 0.5, "numpy/PCG64/integers": 2.5,
    "variates/shuffle/MT64": 10.0, "numpy/PCG64/shuffle": 30.0,
    "variates/normal/FRY4X64": 1.0, "variates/normal/FRY4X64/all_cores": 0.2,
}


class VariatesSection(unittest.TestCase):
    def test_each_ratio_is_held_against_its_bound(self):
        rows = {r[0]: r for r in variates_figures.rows(FIGURES)}
        self.assertAlmostEqual(rows["variates/normal/MT64"][4], 0.3)
        self.assertTrue(rows["variates/normal/MT64"][6])
        self.assertFalse(rows["variates/exponential/MT64"][6])  # 0.5 > 0.4
        self.assertTrue(rows["variates/integers/MT64"][6])  # 0.2 <= 0.25
        self.assertFalse(rows["variates/normal/FRY4X64/all_cores"][6])  # 5x, not 10x
        self.assertNotIn("variates/normal/XOR64", rows)  # no figure, no row

    def test_the_table_and_the_goals(self):
        text = variates_figures.table(FIGURES)
        self.assertIn("| `variates/exponential/MT64` | 1.50 | "
                      "`variates/exponential/peer/boost_ziggurat` | 3.00 | 0.50 | ≤ 0.4 | **no** |",
                      text)
        self.assertIn("| normal | ≤ 1.0 | MT64 | 0.90 |", text)

    def test_the_chart_shows_ours_beside_the_peers(self):
        svg = variates_figures.chart(FIGURES)
        self.assertTrue(svg.startswith("<svg"))
        for label in ("MT64", "boost_ziggurat", "PCG64", "0.90 ns"):
            self.assertIn(label, svg)


if __name__ == "__main__":
    unittest.main()
