/*
 * Records a field's edits and replays them backwards or forwards a step at a time. Entries_ holds
 * them oldest first, and Done_ divides it: entries before it can be undone, those from it on
 * redone. A new edit passes through Join, which discards the redoable entries and finds a run to
 * extend, or else through Add. Undo and Redo pick the entries of one step, measure the stretch
 * they touch, then change the text and return what went, what came and the new caret. Positions
 * are applied unchecked, so the text passed in must be the one the recorded edits left.
 */
#include "vcl/qt/edit/EditHistory.h"

#include <algorithm>
#include <utility>

namespace Vcl {

namespace {

// Reverses code units, not characters; a second reversal restores the text exactly, surrogate
// pairs included.
QString Reversed(const QString& text)
{
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// One edit an undo or a redo makes: at Position, Removed characters give way
// to Inserted ones.
struct TSpan {
    qsizetype Position = 0;
    qsizetype Removed = 0;
    qsizetype Inserted = 0;
};

// The stretch a series of edits changes: what lies before its first position
// and after its last removal is the same before and after.
class TChangedStretch {
public:
    // Starts with everything unchanged from both ends; each added edit can only shrink the two
    // kept parts.
    explicit TChangedStretch(qsizetype size) : Size_(size), First_(size), Kept_(size) {}
    void Add(const TSpan& span)
    {
        First_ = std::min(First_, span.Position);
        // For 10 characters with 2 removed at 4, First_ becomes 4, Kept_ 4 and Size_ 8. Of then
        // gives 10 - 4 - 4 = 2 characters of the old text and none of the new one.
        Kept_ = std::min(Kept_, Size_ - span.Position - span.Removed);
        // The next edit's position counts in the text this one leaves, so edits must be added in
        // the order they are applied.
        Size_ += span.Inserted - span.Removed;
    }
    qsizetype First() const { return First_; }
    QString Of(const QString& text) const
    {
        return text.mid(First_, std::max<qsizetype>(0, text.size() - First_ - Kept_));
    }

private:
    qsizetype Size_;
    qsizetype First_;
    qsizetype Kept_;
};

} // namespace

qsizetype TEditHistory::Cost(const TEntry& entry)
{
    // About what an entry's own bookkeeping takes, so that a long series of
    // one-character steps is bounded too.
    constexpr qsizetype EntryCharacters = 48;
    return entry.Text.size() + EntryCharacters;
}

void TEditHistory::Clear()
{
    Entries_.clear();
    Done_ = 0;
    Characters_ = 0;
    Separate_ = false;
}

// An undo goes on down the history until what comes next is another kind of
// run, or a separator; the entries of a removed selection go on into the
// run that replaced it, and stop only at a separator.
bool TEditHistory::EndsUndo(const TEntry& undone, const TEntry& next)
{
    // The comparisons make the order of the enumerators in TKind part of the logic. When "x" is
    // typed over a selection, undoing the insertion meets SelectionRemoved, which is not below
    // itself, so both entries go in one step.
    return next.Kind != undone.Kind && next.Kind < TKind::SelectionRemoved &&
           (undone.Kind < TKind::SelectionRemoved || next.Kind == TKind::Separator);
}

// A redo goes on up the history through a separator, which it stops after,
// and stops before another kind of run.
bool TEditHistory::EndsRedo(const TEntry& redone, const TEntry& next)
{
    return next.Kind != redone.Kind && redone.Kind < TKind::SelectionRemoved && next.Kind != TKind::Separator &&
           (next.Kind < TKind::SelectionRemoved || redone.Kind == TKind::Separator);
}

// Prepares the history for a new edit and returns the last entry if the edit may extend it,
// otherwise null. The caller still has to check that the positions meet, and must use the pointer
// before trimming, which may drop entries.
TEditHistory::TEntry* TEditHistory::Join(TKind kind, const TEditState& separator)
{
    // A new edit makes the undone entries unreachable: their positions belong to a text that will
    // not come back.
    while (Entries_.size() > static_cast<std::size_t>(Done_)) {
        Characters_ -= Cost(Entries_.back());
        Entries_.pop_back();
    }
    // No separator is put at the start of the history or after another one. Once one is added it
    // is the last entry, so the edit cannot join the run before it.
    if (Separate_ && Done_ > 0 && Entries_.back().Kind != TKind::Separator) {
        Entries_.push_back({TKind::Separator, 0, QString(), separator});
        Characters_ += Cost(Entries_.back());
    }
    Separate_ = false;
    Done_ = static_cast<qsizetype>(Entries_.size());
    if (!Entries_.empty() && Entries_.back().Kind == kind && IsRun(kind))
        return &Entries_.back();
    return nullptr;
}

void TEditHistory::Add(TKind kind, qsizetype position, const QString& text, const TEditState& state)
{
    Entries_.push_back({kind, position, text, state});
    Characters_ += Cost(Entries_.back());
    Done_ = static_cast<qsizetype>(Entries_.size());
    TrimToLimit();
}

void TEditHistory::Inserted(qsizetype position, const QString& text)
{
    if (text.isEmpty())
        return;
    // A redo reaching the separator leaves the caret after the first
    // character typed, as those line edits do.
    TEntry* run = Join(TKind::Inserted, {position + 1, 0, 0});
    // A run at 3 holding "ab" ends at 5, so text typed at 5 extends it and text typed at 4 gets
    // its own entry.
    if (run && run->Position + run->Text.size() == position) {
        run->Text += text;
        // Only the text is added, since the entry's fixed cost was counted when it was made.
        Characters_ += text.size();
        TrimToLimit();
        return;
    }
    // A new entry is not yet a new undo step: neighbours of the same kind are undone together
    // unless a separator lies between them.
    Add(TKind::Inserted, position, text, {});
}

void TEditHistory::Backspaced(qsizetype position, const QString& text)
{
    if (text.isEmpty())
        return;
    TEntry* run = Join(TKind::Backspaced, {position + text.size() - 1, 0, 0});
    const QString went = Reversed(text);
    // Backspace moves left, so the new text must end where the run begins. Taking "c" at 2 and
    // then "b" at 1 leaves Position 1 and the text "cb", which an undo reverses and inserts as
    // "bc".
    if (run && position + text.size() == run->Position) {
        run->Position = position;
        run->Text += went;
        Characters_ += text.size();
        TrimToLimit();
        return;
    }
    Add(TKind::Backspaced, position, went, {});
}

void TEditHistory::Deleted(qsizetype position, const QString& text)
{
    if (text.isEmpty())
        return;
    TEntry* run = Join(TKind::Deleted, {position, 0, 0});
    // Delete leaves the caret in place while the text moves up to it, so a run keeps one position
    // and grows at its end.
    if (run && run->Position == position) {
        run->Text += text;
        Characters_ += text.size();
        TrimToLimit();
        return;
    }
    Add(TKind::Deleted, position, text, {});
}

void TEditHistory::SelectionRemoved(qsizetype position, const QString& text, const TEditState& before)
{
    if (text.isEmpty())
        return;
    // Makes the removal begin a step of its own. Join is then called for its clean-up and the
    // separator; its result is not needed, as the removal is always added as a new entry.
    Separate();
    Join(TKind::SelectionRemoved, before);
    Add(TKind::SelectionRemoved, position, text, before);
}

std::optional<TEditOutcome> TEditHistory::Undo(QString& text, const TEditState& now)
{
    if (Done_ == 0)
        return std::nullopt;
    qsizetype first = Done_;
    while (first > 0) {
        const TEntry& entry = Entries_[--first];
        if (entry.Kind == TKind::Separator)
            continue;
        // With Inserted, Separator, Inserted, the first undo stops at once and leaves Done_ at 2.
        // The next one passes over the separator and ends at 0.
        if (first > 0 && EndsUndo(entry, Entries_[first - 1]))
            break;
    }

    const auto span = [](const TEntry& entry) -> TSpan {
        if (entry.Kind == TKind::Inserted)
            return {entry.Position, entry.Text.size(), 0};
        if (entry.Kind == TKind::Separator)
            return {entry.Position, 0, 0};
        return {entry.Position, 0, entry.Text.size()};
    };
    // The whole step is measured before the text changes, because the outcome needs the same
    // stretch from the old text and from the new.
    TChangedStretch stretch(text.size());
    for (qsizetype i = Done_; i-- > first;)
        if (Entries_[i].Kind != TKind::Separator)
            stretch.Add(span(Entries_[i]));

    TEditOutcome outcome{stretch.First(), stretch.Of(text), QString(), {now.Cursor, 0, 0}};
    for (qsizetype i = Done_; i-- > first;) {
        const TEntry& entry = Entries_[i];
        switch (entry.Kind) {
        case TKind::Separator: break;
        case TKind::Inserted:
            text.remove(entry.Position, entry.Text.size());
            outcome.State.Cursor = entry.Position;
            break;
        case TKind::Backspaced:
            text.insert(entry.Position, Reversed(entry.Text));
            // The caret returns to the side it was on: behind the text for Backspace, in front of
            // it for Delete.
            outcome.State.Cursor = entry.Position + entry.Text.size();
            break;
        case TKind::Deleted:
            text.insert(entry.Position, entry.Text);
            outcome.State.Cursor = entry.Position;
            break;
        case TKind::SelectionRemoved:
            text.insert(entry.Position, entry.Text);
            // The stored state brings back the selection along with the caret.
            outcome.State = entry.State;
            break;
        }
    }
    outcome.Inserted = stretch.Of(text);
    Done_ = first;
    return outcome;
}

std::optional<TEditOutcome> TEditHistory::Redo(QString& text, const TEditState& now)
{
    const qsizetype size = static_cast<qsizetype>(Entries_.size());
    if (Done_ >= size)
        return std::nullopt;
    qsizetype last = Done_;
    while (last < size) {
        const TEntry& entry = Entries_[last++];
        if (last < size && EndsRedo(entry, Entries_[last]))
            break;
    }

    TChangedStretch stretch(text.size());
    for (qsizetype i = Done_; i < last; ++i) {
        const TEntry& entry = Entries_[i];
        // The kinds act the other way round from an undo: insertions put text in and the others
        // take it out, oldest entry first.
        if (entry.Kind == TKind::Inserted)
            stretch.Add({entry.Position, 0, entry.Text.size()});
        else if (entry.Kind != TKind::Separator)
            stretch.Add({entry.Position, entry.Text.size(), 0});
    }

    TEditOutcome outcome{stretch.First(), stretch.Of(text), QString(), {now.Cursor, 0, 0}};
    for (qsizetype i = Done_; i < last; ++i) {
        const TEntry& entry = Entries_[i];
        switch (entry.Kind) {
        case TKind::Separator: outcome.State = entry.State; break;
        case TKind::Inserted:
            text.insert(entry.Position, entry.Text);
            outcome.State.Cursor = entry.Position + entry.Text.size();
            break;
        case TKind::Backspaced:
        case TKind::Deleted:
        case TKind::SelectionRemoved:
            // Position is the left end of the removed text for these kinds, Backspaced runs
            // included, so one removal covers a whole run.
            text.remove(entry.Position, entry.Text.size());
            outcome.State = {entry.Position, 0, 0};
            break;
        }
    }
    outcome.Inserted = stretch.Of(text);
    Done_ = last;
    return outcome;
}

void TEditHistory::TrimToLimit()
{
    // The oldest entries go first, which leaves the positions of later ones right, since those
    // count in a text that already holds the dropped edits. The newest entry stays even if it
    // alone is over the limit, so the last edit can be undone.
    while (Characters_ > MostCharacters && Done_ > 1) {
        Characters_ -= Cost(Entries_.front());
        Entries_.pop_front();
        --Done_;
        // A step never begins with a separator; the latest entry is none.
        while (Entries_.front().Kind == TKind::Separator) {
            Characters_ -= Cost(Entries_.front());
            Entries_.pop_front();
            --Done_;
        }
    }
}

} // namespace Vcl
