// Bit masks of the bytes a text's rows are cut at, 64 bytes at a time: line ends, TABs, lead bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// For Groups groups of 64 bytes from P, bit K of word G tells about byte P[64 * G + K]:
// Breaks marks CR, LF and 0x1A (which ends a text); Tabs marks TAB; Leads marks the bytes that
// start a double-byte character (0x81-0x9F, 0xE0-0xFC). Tabs and Leads may be null when they
// are not needed. All 64 * Groups bytes must be readable.
void ClassifyBytes(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs, uint64_t* Leads);

// The same one byte at a time: what the vector forms are checked against.
void ClassifyBytesPlain(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                        uint64_t* Leads);

// The 16-byte form, which the processors without AVX2 use.
void ClassifyBytesSse2(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                       uint64_t* Leads);
