// LEGWISE_ALWAYS_INLINE: the few functions on the screen form's write path
// that must be inlined where their texts are known (about 15% of the
// 20,000 cycles of scripts/batch_bench.sh). Off in debug builds, so that a debugger can step into
// them, and where the build is for size (the web page, whose weight has a
// budget and whose speed is the browser's drawing).
#pragma once

#if defined(NDEBUG) && !defined(__OPTIMIZE_SIZE__) && (defined(__GNUC__) || defined(__clang__))
#define LEGWISE_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define LEGWISE_ALWAYS_INLINE
#endif
