#include "converter/event_scan.hpp"

#include "converter/event_scan_kernel.hpp"
#include "text/byte_classes.hpp"
#include "text/byte_classes_avx2.hpp"
#include "text/byte_classes_sse2.hpp"
#include "text/decimal.hpp"

namespace vemra {

event read_event(const char* piece, const note_places& notes) {
    // The note token follows the digits that open the line, if any, and the
    // white space after them; a piece ends at its line feed.
    const char* token = piece;
    const std::int32_t time =
        is_digit(*piece) ? static_cast<std::int32_t>(read_digits32(token)) : read_decimal32(piece);
    while (is_space(*token) && *token != '\n') ++token;
    pitch note;
    return {time, read_note_token(token, note) ? notes.of(note) : nowhere};
}

namespace {

// Two functions per set of byte classes, each with the kernel inlined into
// it (flatten), so that the set's functions are inlined too: the AVX2 ones
// only can be, into a function built for AVX2. Any piece that is not the
// common line is read by the second, kept apart (noinline) so that the
// loops around the common line stay small.
[[gnu::noinline, gnu::flatten]] event parse_portable(const portable_bytes& bytes, const char* text,
                                                     std::size_t size, const note_places& notes) {
    return scan_kernel::parse_piece(bytes, text, size, notes);
}
[[gnu::flatten]] scan_result scan_portable(const char* text, std::size_t size,
                                           const note_places& notes, event* events,
                                           std::size_t capacity) {
    return scan_kernel::scan<portable_bytes, parse_portable>(text, size, notes, events, capacity);
}

#if defined(__x86_64__)
[[gnu::noinline, gnu::flatten]] event parse_sse2(const sse2_bytes& bytes, const char* text,
                                                 std::size_t size, const note_places& notes) {
    return scan_kernel::parse_piece(bytes, text, size, notes);
}
[[gnu::flatten]] scan_result scan_sse2(const char* text, std::size_t size, const note_places& notes,
                                       event* events, std::size_t capacity) {
    return scan_kernel::scan<sse2_bytes, parse_sse2>(text, size, notes, events, capacity);
}
#endif

#if defined(VEMRA_AVX2)
[[gnu::noinline, gnu::flatten]] VEMRA_AVX2 event parse_avx2(const avx2_bytes& bytes,
                                                            const char* text, std::size_t size,
                                                            const note_places& notes) {
    return scan_kernel::parse_piece(bytes, text, size, notes);
}
[[gnu::flatten]] VEMRA_AVX2 scan_result scan_avx2(const char* text, std::size_t size,
                                                  const note_places& notes, event* events,
                                                  std::size_t capacity) {
    return scan_kernel::scan<avx2_bytes, parse_avx2>(text, size, notes, events, capacity);
}
#endif

}  // namespace

scan_result scan_events(vector_level level, const char* text, std::size_t size,
                        const note_places& notes, event* events, std::size_t capacity) {
    switch (level) {
#if defined(VEMRA_AVX2)
        case vector_level::avx2:
            return scan_avx2(text, size, notes, events, capacity);
#endif
#if defined(__x86_64__)
        case vector_level::sse2:
            return scan_sse2(text, size, notes, events, capacity);
#endif
        default:
            return scan_portable(text, size, notes, events, capacity);
    }
}

}  // namespace vemra
