// State snapshots beside the method record: rng_snapshot_save writes everything that an
// object's sequence depends on into a caller's buffer, and rng_snapshot_restore puts it
// back, into the same object or another one, which then continues the same sequence. A
// snapshot holds the method's name, the object's seed, key, stream, seed_used, seed_hash
// and flags, and the method's whole state as describe reports its size (block buffers and
// positions included), and ends with a checksum of every byte before it.
//
// Layout, in the machine's (little-endian) byte order:
//   RngSnapshotHeader (80 bytes) | state (state_bytes bytes) | checksum (4 bytes)
//
// Restoring installs the named method through select_method, as rng_init does when the
// method changes, and so issues the same messages once: 0x8C7FE851 from the installer and
// 0x8C7FE852 from describe (informational; they pass the default threshold and touch a
// budget only when the settings ask for informational messages). It announces nothing:
// the flags restored say whether the method was announced. Every check that needs no
// installation comes first, so a snapshot refused for its marker, version, length,
// checksum, name or a missing processor instruction issues no message; only one whose
// checksum holds but whose method turns out to be another or to keep another state size
// (one made by a different build) is refused after the installation. A refused snapshot
// leaves the object exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/rng_object.h"

extern "C" {

inline constexpr char kRngSnapshotMarker[8] = {'Q', 'E', 'L', 'R', 'N', 'G', 'S', 'T'};
inline constexpr uint32_t kRngSnapshotVersion = 1;

struct RngSnapshotHeader {
    char marker[8];  // kRngSnapshotMarker
    uint32_t version;
    uint32_t seed_hash;
    char method_name[kRngNameCapacity];  // the record's name, NUL-padded
    uint64_t state_bytes;                // the method's full state size
    uint64_t seed;
    uint64_t key;
    uint64_t stream;
    uint64_t seed_used;
    uint64_t flags;
};

static_assert(offsetof(RngSnapshotHeader, version) == 8);
static_assert(offsetof(RngSnapshotHeader, method_name) == 16);
static_assert(offsetof(RngSnapshotHeader, state_bytes) == 32);
static_assert(offsetof(RngSnapshotHeader, flags) == 72);
static_assert(sizeof(RngSnapshotHeader) == 80);

// The longest snapshot: the header, the largest state and the checksum.
inline constexpr size_t kRngLongestSnapshot = sizeof(RngSnapshotHeader) + kRngStateAreaBytes + 4;

// The bytes a snapshot of the object takes; 0 for a null object, one without a method, or
// one whose state size is beyond its state area.
uint64_t rng_snapshot_size(const RngObject* object);

// Writes the object's snapshot to the start of the buffer. Returns 0; kStatusNoObject for a
// null object or one without a method or state area; kStatusSnapshotSize when its state size is
// beyond the state area; kStatusSnapshotNoRoom when the buffer is null or smaller than
// rng_snapshot_size. Nothing is written unless the result is 0.
uint32_t rng_snapshot_save(const RngObject* object, void* buffer, uint64_t size);

// Restores the object from a snapshot of exactly `size` bytes. Returns 0;
// kStatusNoObject for a null object or one without a state area; kStatusSnapshotTruncated when the
// bytes end before the snapshot does; kStatusNotASnapshot without the marker;
// kStatusSnapshotVersion for another version; kStatusSnapshotSize when there are bytes beyond the
// snapshot or the state size is not the method's; kStatusSnapshotChecksum when the checksum does
// not hold; kStatusSnapshotMethod for a name that is no method's; kStatusNoHardware for the
// hardware method on a processor without its instruction. The object is unchanged unless
// the result is 0.
uint32_t rng_snapshot_restore(RngObject* object, const void* buffer, uint64_t size);

}  // extern "C"

// The checksum a snapshot ends with: MurmurHash3 (x86, 32-bit) of the header and the state.
uint32_t snapshot_checksum(const uint8_t* sealed, size_t size);
