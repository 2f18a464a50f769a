"""The heat map of a results file as plain SVG: one row per method, one cell per result.

A cell's colour is its verdict; within PASSED, the further p lies from the middle the
deeper the green, so a reader sees at once where the weak and failed results gather.
Pending methods show as a grey row. Every cell carries its p-value as a tooltip.
"""

import math
from xml.sax.saxutils import escape

import results_store

CELL_W, CELL_H, GROUP_GAP = 10, 14, 3
LEFT, TOP, RIGHT = 80, 34, 150
LABEL_FONT, LABEL_CHAR_W = 10, 6.2
PASSED_CALM, PASSED_EDGE = (232, 245, 233), (76, 175, 80)
VERDICT_FILL = {"WEAK": "#f59e0b", "FAILED": "#b91c1c"}
PENDING_FILL = "#d1d5db"
# -log10 of the two-sided tail at which dieharder stops calling a result PASSED.
WEAK_EDGE = -math.log10(0.01)


def columns(store):
    """Every result position (test, ntup, occurrence) in the order the battery runs them."""
    order = []
    for entry in store["methods"].values():
        run = results_store.battery_run(entry)
        if run is None:
            continue
        for key in result_keys(run):
            if key not in order:
                order.append(key)
    return order


def result_keys(run):
    """The results of a run keyed by test, ntup and how often that pair came before."""
    seen = {}
    keys = []
    for row in run["results"]:
        pair = (row["test"], row["ntup"])
        seen[pair] = seen.get(pair, 0) + 1
        keys.append((*pair, seen[pair]))
    return keys


def passed_fill(p_value):
    tail = max(2 * min(p_value, 1 - p_value), 1e-300)
    t = min(-math.log10(tail) / WEAK_EDGE, 1.0)
    r, g, b = (round(c + (e - c) * t) for c, e in zip(PASSED_CALM, PASSED_EDGE))
    return f"#{r:02x}{g:02x}{b:02x}"


def fill(row):
    return passed_fill(row["p_value"]) if row["verdict"] == "PASSED" else VERDICT_FILL[
        row["verdict"]]


def column_positions(order):
    """The x of every column, with a gap wherever the test changes, and each test's span."""
    xs, spans, x = [], [], LEFT
    for i, (test, _, _) in enumerate(order):
        if i > 0 and test != order[i - 1][0]:
            x += GROUP_GAP
        if not spans or spans[-1][0] != test:
            spans.append([test, x, x])
        xs.append(x)
        spans[-1][2] = x + CELL_W
        x += CELL_W
    return xs, spans, x


def svg(store):
    order = columns(store)
    xs, spans, right_edge = column_positions(order)
    names = list(store["methods"])
    label_room = max((len(test) for test, _, _ in spans), default=0) * LABEL_CHAR_W + 12
    height = round(TOP + CELL_H * len(names) + label_room + 40)
    width = max(right_edge, LEFT + 200) + RIGHT
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{LEFT}" y="18" font-size="13" font-weight="bold">dieharder '
           f'{escape(str(store["dieharder"]))}: p-values by method and test</text>']
    for i, name in enumerate(names):
        y = TOP + i * CELL_H
        entry = store["methods"][name]
        out.append(f'<text x="{LEFT - 6}" y="{y + CELL_H - 3}" text-anchor="end">'
                   f'{escape(name)}</text>')
        run = results_store.battery_run(entry)
        if run is None:
            out.append(f'<rect x="{LEFT}" y="{y}" width="{max(right_edge - LEFT, 200)}" '
                       f'height="{CELL_H - 1}" fill="{PENDING_FILL}"/>')
            out.append(f'<text x="{LEFT + 4}" y="{y + CELL_H - 3}">pending</text>')
            continue
        by_key = dict(zip(result_keys(run), run["results"]))
        for key, x in zip(order, xs):
            row = by_key.get(key)
            if row is None:
                continue
            tip = (f"{name} {row['test']} ntup {row['ntup']}: p = {row['p_value']:.8f} "
                   f"{row['verdict']}")
            out.append(f'<rect x="{x}" y="{y}" width="{CELL_W - 1}" height="{CELL_H - 1}" '
                       f'fill="{fill(row)}"><title>{escape(tip)}</title></rect>')
        c = results_store.counts(run)
        out.append(f'<text x="{right_edge + 6}" y="{y + CELL_H - 3}">{c["PASSED"]} / '
                   f'{c["WEAK"]} / {c["FAILED"]}</text>')
    out.append(f'<text x="{right_edge + 6}" y="{TOP - 4}">passed / weak / failed</text>')
    label_top = TOP + CELL_H * len(names) + 4
    for test, start, end in spans:
        x = (start + end) / 2 - LABEL_FONT / 2 + 1
        out.append(f'<text x="{x}" y="{label_top}" font-size="{LABEL_FONT}" '
                   f'transform="rotate(90 {x} {label_top})">{escape(test)}</text>')
    out.extend(legend(LEFT, height - 16))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def legend(x, y):
    items = [(passed_fill(0.5), "PASSED, p near 0.5"), (passed_fill(0.006), "PASSED, p near the edge"),
             (VERDICT_FILL["WEAK"], "WEAK"), (VERDICT_FILL["FAILED"], "FAILED"),
             (PENDING_FILL, "pending")]
    parts = []
    for colour, text in items:
        parts.append(f'<rect x="{x}" y="{y - 10}" width="12" height="12" fill="{colour}"/>')
        parts.append(f'<text x="{x + 16}" y="{y}">{escape(text)}</text>')
        x += 30 + 7 * len(text)
    return parts
