#include "midi/windowed_drawing.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include "midi/due_tracks.hpp"
#include "midi/song_scan.hpp"
#include "plan/row_divider.hpp"
#include "staff/row_span.hpp"
#include "staff/score_rows.hpp"

namespace vemra::midi {

namespace {

// Draws the notes that `take(slot, limit, note)` hands to `note(tick,
// number)`: those of the track in `slot` that are drawn, with ticks below
// `limit`, after those handed before.
// `next(slot)` gives the tick of the next such note, or UINT64_MAX, and
// `look(slot, limit, note)` hands over the notes that `take` would, leaves
// them to be taken, and gives the tick of the note after them.
template <typename Take, typename Next, typename Look>
void draw_blocks(out_buffer& out, std::size_t slots, score_plan plan, const song_facts& facts,
                 Take&& take, Next&& next, Look&& look) {
    // The nearest row of a tick, a half rounding up. Rows of whole ticks
    // by a multiplication (plan/row_divider.hpp): ticks drawn are at most
    // last_tick, so the sum is below 2^32. Rows of a fraction of ticks (a
    // triplet grid that the division does not hold) the plain way.
    const row_span length = row_span::of(plan);
    const bool whole_rows = length.whole % length.parts == 0;
    const std::int64_t ticks = whole_rows ? length.whole / length.parts : 1;
    // Rows laid from a late song's beat start less than half a row on.
    const std::int64_t half = ticks / 2 - length.origin;
    const plan::row_divider rows_of(static_cast<std::uint32_t>(ticks));
    auto row_of = [&](std::uint64_t tick) {
        if (!whole_rows) return length.row_of(static_cast<std::int64_t>(tick));
        return static_cast<std::int64_t>(
            rows_of.divide(static_cast<std::uint32_t>(tick + static_cast<std::uint64_t>(half))));
    };
    // Notes before the first row (with -L) are left out.
    const std::int64_t first_row = plan.first_row;
    // The last row of the score: the plan's, or that of the last note.
    std::int64_t last = plan.last_row;
    if (last == std::numeric_limits<std::int64_t>::max()) {
        last = plan.first_row;
        if (facts.notes > 0) last = std::max(last, row_of(facts.end));
    }

    // The row of the next note drawn: the rows before it hold none.
    // The drawing tracks by their next note: a block takes out only those
    // with notes in it.
    due_tracks waiting(slots);
    for (std::size_t slot = 0; slot < slots; ++slot)
        if (facts.drawing[slot]) waiting.add(next(slot), slot);
    auto next_note_row = [&] {
        const std::uint64_t tick = waiting.first();
        return tick > last_tick ? std::numeric_limits<std::int64_t>::max() : row_of(tick);
    };
    const bool margin = plan.margin.on;
    score_rows rows(out, std::move(plan), last);
    auto note = [&](std::uint64_t tick, std::uint8_t number) {
        const std::int64_t row = row_of(tick);
        if (row >= first_row) rows.note(row, static_cast<std::uint32_t>(tick), number);
    };
    // Where a long rest may start: the rows of the block ahead that hold a
    // note.
    auto look_ahead = [&] {
        const std::int64_t start = rows.start();
        const std::span<bool, score_rows::block_rows> ahead = rows.notes_ahead();
        const std::int64_t below = length.first_tick(start + score_rows::block_rows);
        const std::uint64_t limit =
            below <= 0 ? 0 : std::min(static_cast<std::uint64_t>(below), last_tick + 1);
        auto mark = [&](std::uint64_t tick, std::uint8_t) {
            const std::int64_t row = row_of(tick);
            if (row >= start) ahead[static_cast<std::size_t>(row - start)] = true;
        };
        // The tracks with no note ahead have theirs after it.
        const std::span<const std::size_t> due = waiting.take_before(limit);
        std::uint64_t after = waiting.first();
        for (const std::size_t slot : due) after = std::min(after, look(slot, limit, mark));
        for (const std::size_t slot : due) waiting.add(next(slot), slot);
        rows.notes_after(after > last_tick ? std::numeric_limits<std::int64_t>::max()
                                           : row_of(after));
    };
    for (;;) {
        if (margin) look_ahead();
        rows.open_block();
        const std::int64_t end = rows.block_end();
        // The ticks whose rows are before `end`, and that are drawn.
        const std::int64_t below = length.first_tick(end);
        const std::uint64_t limit =
            below <= 0 ? 0 : std::min(static_cast<std::uint64_t>(below), last_tick + 1);
        for (const std::size_t slot : waiting.take_before(limit)) {
            take(slot, limit, note);
            waiting.add(next(slot), slot);
        }
        if (last < end) break;
        rows.next_block(next_note_row());
        if (rows.start() > last) return;  // a long rest to the end
    }
    rows.finish(last);
}

}  // namespace

void draw_kept_score(out_buffer& out, kept_notes& kept, std::size_t tracks, score_plan plan,
                     const song_facts& facts) {
    std::vector<kept_notes::reader> readers;
    readers.reserve(tracks);
    // Where the margin is drawn, the grace notes are drawn there.
    const bool graces_apart = plan.margin.on;
    if (graces_apart) move_kept_mains(facts);
    for (std::size_t slot = 0; slot < tracks; ++slot)
        readers.push_back(kept.notes(slot, graces_apart));
    draw_blocks(
        out, tracks, std::move(plan), facts,
        [&](std::size_t slot, std::uint64_t limit, auto& note) { readers[slot].take(limit, note); },
        [&](std::size_t slot) { return readers[slot].next_tick(); },
        [&](std::size_t slot, std::uint64_t limit, auto& note) {
            kept_notes::reader ahead = readers[slot];
            ahead.take(limit, note);
            return ahead.next_tick();
        });
}

}  // namespace vemra::midi
