"""The C++ engine's figures for bench/compare: <random> distributions and std::shuffle over
qelrng::Generator (bench/cpp_engine_bench.cpp) against an inline std::mt19937_64 driving
the same distribution, built the same way, in the same run."""

# The bound: a value through qelrng::Generator costs at most 0.7 of the inline Twister's.
BOUND = 0.7
WORKS = ["uniform_real", "integers_1000", "normal", "shuffle", "canonical32"]
METHODS = ["MT64", "FRY4X64", "PCG64I", "XOR64", "MTHYBRID"]
PEER = "inline_mt19937"


def ratio_rows(ns):
    rows = []
    for work in WORKS:
        against = f"cpp_engine/{work}/{PEER}"
        for method in METHODS:
            ours = f"cpp_engine/{work}/{method}"
            if ours in ns and against in ns:
                ratio = ns[ours] / ns[against]
                rows.append((work, method, ns[ours], ns[against], ratio, ratio <= BOUND))
    return rows


def table(rows):
    lines = ["| work | method | ns/value | inline std::mt19937_64 | ratio | ≤ 0.7 |",
             "|---|---|---|---|---|---|"]
    for work, method, ours, against, ratio, met in rows:
        lines.append(f"| {work} | {method} | {ours:.2f} | {against:.2f} | {ratio:.2f} | "
                     f"{'yes' if met else '**no**'} |")
    return "\n".join(lines)


def section(ns):
    rows = ratio_rows(ns)
    if not rows:
        return ""
    met = sum(1 for row in rows if row[5])
    return f"""## C++ engine

`cpp_engine/<work>/<method>` is `qelrng::Generator` (`qelrng::Generator32` for
`canonical32`, against `std::mt19937`) driving a `<random>` distribution, beside the
inline standard Twister driving the same one, both built in bench/cpp_engine_bench.cpp with
the same options: `uniform_real` is `std::uniform_real_distribution<double>`,
`integers_1000` `std::uniform_int_distribution<int>(0, 999)`, `normal`
`std::normal_distribution<double>`, `shuffle` `std::shuffle` of 10^4 ints (per item).
The generator draws its words ahead, 2048 at a time, through one `qelrng_fill` call.
{met} of {len(rows)} ratios are within {BOUND}.

{table(rows)}
"""
