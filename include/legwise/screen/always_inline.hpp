// LEGWISE_ALWAYS_INLINE: the few functions of a read and of the form's
// writes that must be inlined where they are called, so that each question
// and each text is worked where its field and its length are known. Off in
// debug builds, so that a debugger can step into them, and where the build
// is for size (the web page, whose weight has a budget and whose speed is
// the browser's drawing).
#pragma once

#if defined(NDEBUG) && !defined(__OPTIMIZE_SIZE__) && (defined(__GNUC__) || defined(__clang__))
#define LEGWISE_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define LEGWISE_ALWAYS_INLINE
#endif
