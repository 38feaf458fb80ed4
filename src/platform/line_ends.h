#pragma once
// The line ends of a text held in memory, found 64 bytes at a time rather than byte by byte,
// by the readers' rule: a line ends at CR LF, a bare LF or a bare CR. The big files (the
// players file and its kept versions) are read through it at about the speed of their bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brackivo {

// How many bits of x are set, counted in the register, as the baseline instruction set has
// no population count.
inline size_t bits_set(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return size_t((x * 0x0101010101010101u) >> 56);
}

// Bit i is set where p[i] is c, for the 64 bytes from p.
inline uint64_t byte_mask64(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i want = _mm_set1_epi8(c);
  uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, want)))) << (16 * i);
  }
  return mask;
#else
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i)
    mask |= uint64_t(p[i] == c) << i;
  return mask;
#endif
}

// The LFs of the 64 bytes from p (bit i where p[i] is one), for a reader of text that must be
// plain: `unplain` is set where one of the bytes is a NUL or a CR with no LF after it. p[64]
// is read too (the LF that may follow a CR at p[63]).
inline uint64_t plain_line_feeds64(const char* p, bool& unplain) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
  __m128i bad = _mm_setzero_si128();
  uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i + 1));
    bad = _mm_or_si128(
        bad, _mm_or_si128(_mm_cmpeq_epi8(bytes, nul),
                          _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(bytes, cr))));
    mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << (16 * i);
  }
  unplain = _mm_movemask_epi8(bad) != 0;
  return mask;
#else
  uint64_t mask = 0;
  bool bad = false;
  for (int i = 0; i < 64; ++i) {
    mask |= uint64_t(p[i] == '\n') << i;
    bad |= p[i] == '\0' || (p[i] == '\r' && p[i + 1] != '\n');
  }
  unplain = bad;
  return mask;
#endif
}

// Walks the line ends of `text` from `from` (the start of a line) on. The text is whole: a CR
// as its last byte ends a line.
class LineEnds {
 public:
  explicit LineEnds(std::string_view text, size_t from = 0) : text_(text), block_(from) { load(); }

  // The next line's terminator: `end` where its characters end, `next` where the line after
  // it starts. False when no terminator is left (the rest, if any, is a last line without).
  bool next(size_t& end, size_t& next) {
    while (ends_ == 0) {
      if (block_ + 64 >= text_.size()) return false;
      block_ += 64;
      load();
    }
    const size_t at = block_ + size_t(__builtin_ctzll(ends_));
    ends_ &= ends_ - 1;
    // A LF after a CR ends the line at the CR; a bare CR or LF at itself.
    end = (text_[at] == '\n' && at > 0 && text_[at - 1] == '\r') ? at - 1 : at;
    next = at + 1;
    return true;
  }

  // Passes over the next n line ends, a block at a time; `next` where the line after the last
  // of them starts. The number passed over: fewer than n only where the text ran out first.
  size_t skip(size_t n, size_t& next) {
    size_t passed = 0;
    while (passed < n) {
      while (ends_ == 0) {
        if (block_ + 64 >= text_.size()) return passed;
        block_ += 64;
        load();
      }
      const size_t here = bits_set(ends_);
      if (passed + here < n) {
        passed += here;
        next = block_ + size_t(64 - __builtin_clzll(ends_));
        ends_ = 0;
        continue;
      }
      for (; passed + 1 < n; ++passed)
        ends_ &= ends_ - 1;
      next = block_ + size_t(__builtin_ctzll(ends_)) + 1;
      ends_ &= ends_ - 1;
      ++passed;
    }
    return passed;
  }

 private:
  void load() {
    const size_t n = text_.size();
    if (block_ >= n) {
      ends_ = 0;
      return;
    }
    const char* p = text_.data() + block_;
    uint64_t lf = 0, cr = 0;
    bool lf_after = false;  // the byte after the block is a LF
    if (n - block_ >= 64) {
      lf = byte_mask64(p, '\n');
      cr = byte_mask64(p, '\r');
      lf_after = block_ + 64 < n && text_[block_ + 64] == '\n';
    } else {
      for (size_t i = 0; i < n - block_; ++i) {
        lf |= uint64_t(p[i] == '\n') << i;
        cr |= uint64_t(p[i] == '\r') << i;
      }
    }
    const uint64_t lf_next = (lf >> 1) | (uint64_t(lf_after) << 63);
    ends_ = lf | (cr & ~lf_next);
  }

  std::string_view text_;
  size_t block_;
  uint64_t ends_ = 0;
};

}  // namespace brackivo
