// The engine's host message numbers and status codes. Status codes share the number space
// of the host's message catalogue.
#pragma once

#include <cstdint>

using MessageId = uint32_t;

// Issued through rng_message.
inline constexpr MessageId kMsgSeedNotTaken = 0x8C7FE817;
inline constexpr MessageId kMsgSeedReplaced = 0x8C7FE818;
inline constexpr MessageId kMsgMappedSeedOutOfRange = 0x8C7FE819;
inline constexpr MessageId kMsgKeyNotTaken = 0x8C7FE81A;
inline constexpr MessageId kMsgKeyDoubleInvalid = 0x8C7FE81B;
inline constexpr MessageId kMsgKeyOutOfRange = 0x8C7FE81C;
inline constexpr MessageId kMsgAnnounce = 0x8C7FE828;
inline constexpr MessageId kMsgAnnounceSeed = 0x8C7FE829;
inline constexpr MessageId kMsgAnnounceSeedKey = 0x8C7FE82A;
inline constexpr MessageId kMsgInstalled = 0x8C7FE851;
inline constexpr MessageId kMsgStateSize = 0x8C7FE852;

// Issued directly with host_message.
inline constexpr MessageId kMsgBadIntegerText = 0x8C7FE8C8;
inline constexpr MessageId kMsgBadKeyword = 0x8C7FE8C9;
inline constexpr MessageId kMsgBudgetUsedUp = 0x8C7FE8CA;

// Status codes the engine returns.
inline constexpr uint32_t kStatusUnknownMethod = 0x8C7FE80B;
inline constexpr uint32_t kStatusNoHardware = 0x8C7FE80C;
inline constexpr uint32_t kStatusSeedNotTaken = 0x8C7FE80D;
inline constexpr uint32_t kStatusKeyNotTaken = 0x8C7FE80F;
inline constexpr uint32_t kStatusKeyOutOfRange = 0x8C7FE810;
inline constexpr uint32_t kStatusNoObject = 0x803FC002;

// Status codes of the bulk draws (engine/rng_fill.h).
inline constexpr uint32_t kStatusUnknownSlot = 0x8C7FE8E0;  // the number names no drawing slot
inline constexpr uint32_t kStatusEmptySlot = 0x8C7FE8E1;    // the method leaves the slot empty

// Status codes of the state snapshots (engine/rng_snapshot.h).
inline constexpr uint32_t kStatusSnapshotNoRoom = 0x8C7FE8E8;     // the buffer is too small
inline constexpr uint32_t kStatusNotASnapshot = 0x8C7FE8E9;       // no snapshot marker
inline constexpr uint32_t kStatusSnapshotTruncated = 0x8C7FE8EA;  // shorter than it says
inline constexpr uint32_t kStatusSnapshotVersion = 0x8C7FE8EB;    // another format version
inline constexpr uint32_t kStatusSnapshotMethod = 0x8C7FE8EC;     // names no method of ours
inline constexpr uint32_t kStatusSnapshotSize = 0x8C7FE8ED;       // sizes that do not agree
inline constexpr uint32_t kStatusSnapshotChecksum = 0x8C7FE8EE;   // the bytes were changed

// Status code of advance and substreams (engine/rng_advance.h).
inline constexpr uint32_t kStatusCannotAdvance = 0x8C7FE8F0;  // the method's step cannot advance
inline constexpr uint32_t kStatusBeyondPeriod = 0x8C7FE8F1;   // it would overlap another stream

// Status codes of the variates (variates/).
inline constexpr uint32_t kStatusBadParameter = 0x8C7FE8F4;  // outside the variate's domain
inline constexpr uint32_t kStatusSizeOverflow = 0x8C7FE8F5;  // more bytes than memory can hold
