// Vectorised scans of text for the searches: a literal found through a rare pair of its bytes,
// the places where a character of a small set may stand, found through two-byte fingerprints
// (and the byte before), bytes of a set, and runs of lead bytes, all many bytes at a time
// with the widest instructions the processor has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The start of the run of lead bytes that ends just before Y, not before Anchor: the first
// place R in [Anchor, Y] with only lead bytes in [R, Y).
const unsigned char* LeadRunStart(const unsigned char* Anchor, const unsigned char* Y);

// A set of bytes for FindInSet: 256 flags, then the nibble masks made from them.
constexpr size_t ByteSetSize = 256 + 64;
// Fills the masks of Set from its first 256 flags.
void MakeByteSetMasks(uint8_t* Set);
// The first byte at or after P in a zero-terminated text that is in Set, which must hold
// the terminator's 0.
const unsigned char* FindInSet(const unsigned char* P, const uint8_t* Set);

// The first occurrence of Needle (two bytes or more) in [P, P + N), or nullptr.
const unsigned char* FindLiteral(const unsigned char* P, size_t N, const std::string& Needle);
// The first occurrence of Needle (two bytes or more) at or after S in a zero-terminated
// text, or its terminator.
const unsigned char* FindLiteralZ(const unsigned char* S, const std::string& Needle);

// The places where a character of a small set may start. A position's character is read as
// the matcher reads it: a lead byte with the byte after it, or one byte alone (a lead byte
// alone only before the terminator). Each character's first two bytes (one byte and any
// other for a one-byte character) are put into at most eight groups, whose nibble masks
// let one shuffle test 32 positions at once; the few positions that pass are checked exactly.
class TStartFilter {
 public:
  // Codes: the characters (byte codes below 256, lead byte times 256 plus trail byte above)
  // a match may start with. False when the set is too varied for the filter to pay.
  // Before: when not empty, 256 flags for the bytes that may stand just before such a
  // character (the last byte of the character before it in a match).
  bool Build(const std::vector<uint16_t>& Codes, const std::vector<uint8_t>& Before = {});
  bool Usable() const { return FUsable; }
  bool LooksBack() const { return FLooksBack; }
  // The first position in [P, P + N) whose character is in the set (and whose byte before
  // is, when the filter looks back), or P + N. P[N] must be readable (the terminator, or
  // more text), and P[-1] too when the filter looks back.
  const unsigned char* Next(const unsigned char* P, size_t N) const;
  // The same over the rest of a zero-terminated text: the first such position at or after
  // S, or the terminator (S[-1] must be readable when the filter looks back).
  const unsigned char* Find(const unsigned char* S) const;

 private:
  bool Holds(const unsigned char* Y) const;
  const unsigned char* NextPlain(const unsigned char* P, size_t I, size_t N) const;

  bool FUsable = false;
  bool FWide = false;   // the processor has the 32-byte shuffle
  bool FWider = false;  // and the byte permutes, masked loads and bit masks of AVX-512
  bool FLooksBack = false;
  // Nibble masks of the first and second byte, each 16 entries twice over (one per lane),
  // and of the byte before (all groups' bits, or none).
  alignas(32) uint8_t FLo0[32] = {}, FHi0[32] = {}, FLo1[32] = {}, FHi1[32] = {};
  alignas(32) uint8_t FLoB[32] = {}, FHiB[32] = {};
  std::vector<uint64_t> FCodes;  // 65536 bits: the set itself
  uint64_t FBefore[4] = {};      // 256 bits: the bytes that may stand before
};
