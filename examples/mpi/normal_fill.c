/* One serial stream across MPI ranks: each of R ranks fills its slice of one N-value normal
 * fill and of the N-value integer fill that follows it, and the ranks reduce a Monte Carlo
 * estimate. The gathered values are the serial fill's bit for bit, and the estimate is the
 * serial one exactly, whatever R.
 *
 * Why it holds: value i of a qelrng fill reads word i of the method's words, so rank r's
 * slice [lo, hi) of a fill of N values is qelrng_skip(lo), a fill of hi - lo values, and
 * qelrng_skip(N - hi) to where the whole fill ends; the integer fill's slice then starts
 * the same way. The estimate is reduced from integer counts (how many normals fall beyond
 * 2, the sum of the integers), which MPI_Reduce adds exactly in any order; the doubles are
 * made from the totals once, on rank 0.
 *
 *   mpirun -np 4 qelrng_mpi_normal_fill [N] [method]
 *
 * Rank 0 also fills the whole stream alone and checks the gathered values and the totals
 * against it; the exit status is 0 when they agree. */
#include <mpi.h>
#include <qelrng/qelrng.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kSeed = 20261231, kLargestInteger = 99 };

static void check(qelrng_status status, const char* what) {
    if (status != QELRNG_OK) {
        fprintf(stderr, "%s: %s\n", what, qelrng_status_text(status));
        MPI_Abort(MPI_COMM_WORLD, 2);
    }
}

/* The counts a slice adds to the estimate. */
struct Counts {
    uint64_t beyond_two; /* normal values above 2 */
    uint64_t integer_sum;
};

static struct Counts counted(const double* normals, const int64_t* integers, size_t n) {
    struct Counts c = {0, 0};
    for (size_t i = 0; i < n; ++i) {
        c.beyond_two += normals[i] > 2.0;
        c.integer_sum += (uint64_t)integers[i];
    }
    return c;
}

/* Normals and integers [lo, hi) of the two fills of n values, and the generator left where
 * the two whole fills leave it. */
static void fill_slice(qelrng_generator* g, uint64_t n, uint64_t lo, uint64_t hi, double* normals,
                       int64_t* integers) {
    check(qelrng_skip(g, lo, 64), "skip to the slice");
    check(qelrng_normal(g, 0.0, 1.0, normals, (size_t)(hi - lo), 1), "normal fill");
    check(qelrng_skip(g, n - hi + lo, 64), "skip to the integers' slice");
    check(qelrng_integers_i64(g, 0, kLargestInteger, integers, (size_t)(hi - lo), 1),
          "integer fill");
    check(qelrng_skip(g, n - hi, 64), "skip past the integers");
}

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int rank = 0, ranks = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    const uint64_t n = argc > 1 ? strtoull(argv[1], NULL, 10) : 1000003;
    const char* method = argc > 2 ? argv[2] : "FRY4X64";

    /* Rank r's slice: [n r / R, n (r + 1) / R). */
    const uint64_t lo = n * (uint64_t)rank / (uint64_t)ranks;
    const uint64_t hi = n * (uint64_t)(rank + 1) / (uint64_t)ranks;
    const size_t count = (size_t)(hi - lo);
    double* normals = malloc((count + 1) * sizeof *normals);
    int64_t* integers = malloc((count + 1) * sizeof *integers);
    qelrng_generator* g = NULL;
    check(qelrng_open(&g, method, kSeed, 0, 0), "open");
    fill_slice(g, n, lo, hi, normals, integers);

    const struct Counts mine = counted(normals, integers, count);
    uint64_t totals[2] = {0, 0};
    MPI_Reduce(&mine, totals, 2, MPI_UINT64_T, MPI_SUM, 0, MPI_COMM_WORLD);

    /* The slices gathered on rank 0, in rank order. */
    int* counts = NULL;
    int* displacements = NULL;
    double* all_normals = NULL;
    int64_t* all_integers = NULL;
    if (rank == 0) {
        counts = malloc((size_t)ranks * sizeof *counts);
        displacements = malloc((size_t)ranks * sizeof *displacements);
        for (int r = 0; r < ranks; ++r) {
            displacements[r] = (int)(n * (uint64_t)r / (uint64_t)ranks);
            counts[r] = (int)(n * (uint64_t)(r + 1) / (uint64_t)ranks) - displacements[r];
        }
        all_normals = malloc(n * sizeof *all_normals);
        all_integers = malloc(n * sizeof *all_integers);
    }
    MPI_Gatherv(normals, (int)count, MPI_DOUBLE, all_normals, counts, displacements, MPI_DOUBLE, 0,
                MPI_COMM_WORLD);
    MPI_Gatherv(integers, (int)count, MPI_INT64_T, all_integers, counts, displacements, MPI_INT64_T,
                0, MPI_COMM_WORLD);

    int status = 0;
    if (rank == 0) {
        /* The serial stream, filled alone. */
        double* serial_normals = malloc(n * sizeof *serial_normals);
        int64_t* serial_integers = malloc(n * sizeof *serial_integers);
        qelrng_generator* serial = NULL;
        check(qelrng_open(&serial, method, kSeed, 0, 0), "open");
        fill_slice(serial, n, 0, n, serial_normals, serial_integers);
        const struct Counts whole = counted(serial_normals, serial_integers, n);
        const int same_values =
            memcmp(all_normals, serial_normals, n * sizeof *serial_normals) == 0 &&
            memcmp(all_integers, serial_integers, n * sizeof *serial_integers) == 0;
        const int same_totals = totals[0] == whole.beyond_two && totals[1] == whole.integer_sum;
        /* Rank 0's generator, too, ends where the two whole fills end. */
        const int same_end = qelrng_next_u64(g) == qelrng_next_u64(serial);
        printf("%s, %d ranks, %" PRIu64
               " values: P(Z > 2) ~ %.9f, mean integer %.9f; "
               "values %s the serial fill's, totals %s\n",
               method, ranks, n, (double)totals[0] / (double)n, (double)totals[1] / (double)n,
               same_values ? "equal" : "DIFFER FROM", same_totals ? "equal" : "DIFFER");
        status = same_values && same_totals && same_end ? 0 : 1;
        qelrng_close(serial);
        free(serial_normals);
        free(serial_integers);
        free(counts);
        free(displacements);
        free(all_normals);
        free(all_integers);
    }
    qelrng_close(g);
    free(normals);
    free(integers);
    MPI_Bcast(&status, 1, MPI_INT, 0, MPI_COMM_WORLD);
    MPI_Finalize();
    return status;
}
