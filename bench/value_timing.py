"""The time a Python program takes for one value of a draw of many: the median over the
repetitions, after a first draw that touches the memory and the code."""
import statistics
import time


def ns_per_value(draw, repetitions, values):
    draw()
    times = []
    for _ in range(repetitions):
        start = time.perf_counter_ns()
        draw()
        times.append((time.perf_counter_ns() - start) / values)
    return statistics.median(times)
