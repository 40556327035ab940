// The memory allocator policy of the player's process.
#pragma once

#include <cstddef>

// Blocks of at least this size are mapped from the system on their own and given back when
// freed.
inline constexpr std::size_t AyriEslemeSiniri = 128 * 1024;

// Call once at start, before other threads run. glibc raises its mapping threshold each time
// a mapped block is freed, so after the first video frames are freed the decoder's
// picture-sized buffers come from the heaps, where freed space stays resident and fragments:
// the resident size then creeps during hours of playback. A fixed threshold keeps every
// picture-sized buffer mapped on its own, so the resident size follows what is in use.
// Returns false when the allocator refused the setting (the process then runs as before).
bool BellekAyiricisiniAyarla();

// Gives the free memory of every heap of the process back to the system, the heaps of the
// worker threads too (glibc keeps what a thread's heap freed resident for its next use).
// For after a burst of work on other threads, such as reading the tags of a large list.
// Safe from any thread at any time; frees nothing that is in use.
void BosBellegiBirak();
