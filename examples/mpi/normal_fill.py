"""One serial stream across MPI ranks, with mpi4py: each of R ranks fills its slice of one
N-value normal fill and of the N-value integer fill after it, and the ranks reduce a Monte
Carlo estimate from integer counts, which add exactly in any order. The gathered values are
the serial fill's bit for bit whatever R, because value i of a qelrng fill reads word i of
the method: a slice [lo, hi) is the bit generator advanced by lo values, then a fill of
hi - lo.

    mpirun -np 4 python3 normal_fill.py [N] [method]

Rank 0 also fills the whole stream alone and checks the gathered values and the totals;
the exit status is 0 when they agree.
"""
import sys

import numpy as np
from mpi4py import MPI

import qelrng

SEED = 20261231


def slice_of(method, n, lo, hi):
    """Normals and integers [lo, hi) of the two fills of n values."""
    bits = qelrng.BitGenerator(method, seed=SEED)
    per_value = 2 if bits.word_bits < 64 else 1  # native words a value's 64-bit word takes
    generator = qelrng.Generator(bits)
    bits.advance(lo * per_value)
    normals = generator.standard_normal(hi - lo)
    bits.advance((n - hi + lo) * per_value)
    integers = generator.integers(0, 100, hi - lo)
    return normals, integers


def main():
    comm = MPI.COMM_WORLD
    rank, ranks = comm.Get_rank(), comm.Get_size()
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000003
    method = sys.argv[2] if len(sys.argv) > 2 else "FRY4X64"
    lo, hi = n * rank // ranks, n * (rank + 1) // ranks
    normals, integers = slice_of(method, n, lo, hi)
    mine = np.array([np.count_nonzero(normals > 2.0), integers.sum()], dtype=np.uint64)
    totals = np.zeros(2, dtype=np.uint64)
    comm.Reduce(mine, totals, op=MPI.SUM, root=0)
    gathered_normals = comm.gather(normals, root=0)
    gathered_integers = comm.gather(integers, root=0)
    status = 0
    if rank == 0:
        serial_normals, serial_integers = slice_of(method, n, 0, n)
        same_values = (np.concatenate(gathered_normals).tobytes() == serial_normals.tobytes()
                       and (np.concatenate(gathered_integers) == serial_integers).all())
        same_totals = (totals[0] == np.count_nonzero(serial_normals > 2.0) and
                       totals[1] == serial_integers.sum())
        print(f"{method}, {ranks} ranks, {n} values: P(Z > 2) ~ {totals[0] / n:.9f}, mean"
              f" integer {totals[1] / n:.9f}; values"
              f" {'equal' if same_values else 'DIFFER FROM'} the serial fill's, totals"
              f" {'equal' if same_totals else 'DIFFER'}")
        status = 0 if same_values and same_totals else 1
    sys.exit(comm.bcast(status, root=0))


if __name__ == "__main__":
    main()
