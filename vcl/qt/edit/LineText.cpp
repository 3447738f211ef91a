#include "vcl/qt/edit/LineText.h"

#include "vcl/qt/edit/TextBoundaries.h"

#include <utility>

namespace Vcl {

namespace {

// The end of [start, start + length) within [first, size], where first is
// the start already kept within the text; no sum overflows whatever the
// caller passed.
qsizetype RangeEnd(qsizetype start, qsizetype length, qsizetype first, qsizetype size)
{
    if (length <= 0)
        return first;
    if (start < 0)
        return std::clamp<qsizetype>(start + length, first, size); // signs differ: no overflow
    return length >= size - first ? size : first + length;
}

} // namespace

void TLineText::SetText(const QString& text)
{
    const TLineChange change{0, std::exchange(Text_, text), text, TLineCause::NewText};
    Cursor_ = Anchor_ = 0;
    History_.Clear();
    Changed(change);
}

QString TLineText::SelectedText() const { return Text_.mid(SelectionStart(), SelectionEnd() - SelectionStart()); }

void TLineText::SetSelection(qsizetype anchor, qsizetype cursor) { Select(anchor, cursor, TSelectionSet::Selected); }

void TLineText::Select(qsizetype anchor, qsizetype cursor, TSelectionSet how)
{
    const qsizetype was = Cursor_;
    Anchor_ = AlignToCharacter(Text_, std::clamp<qsizetype>(anchor, 0, Text_.size()));
    Cursor_ = AlignToCharacter(Text_, std::clamp<qsizetype>(cursor, 0, Text_.size()));
    if (Cursor_ != was)
        History_.Separate();
    if (Client_)
        Client_->SelectionChanged(how);
}

// From the start, so that selecting everything ends the step being typed
// wherever the caret was, unless there is nothing to select.
void TLineText::SelectAll()
{
    Cursor_ = Anchor_ = 0;
    MoveTo(Text_.size(), true);
}

qsizetype TLineText::Target(TLineMotion motion) const
{
    switch (motion) {
    case TLineMotion::NextCharacter: return NextCaretPosition(Text_, Cursor_);
    case TLineMotion::PreviousCharacter: return PreviousCaretPosition(Text_, Cursor_);
    case TLineMotion::NextWord: return NextWordStart(Text_, Cursor_);
    case TLineMotion::PreviousWord: return PreviousWordStart(Text_, Cursor_);
    case TLineMotion::LineStart: return 0;
    case TLineMotion::LineEnd: return Text_.size();
    }
    return Cursor_;
}

void TLineText::SelectWordAt(qsizetype position)
{
    const auto [first, last] = WordToSelectAt(Text_, position);
    MoveTo(first, false);
    MoveTo(last, true);
}

std::optional<TLineChange> TLineText::Replace(qsizetype start, qsizetype length, const QString& text, TEditKind kind)
{
    return Edit(start, length, text, kind, text.isEmpty() ? TLineCause::Removed : TLineCause::Inserted);
}

std::optional<TLineChange> TLineText::Edit(qsizetype start, qsizetype length, const QString& text, TEditKind kind,
                                           TLineCause cause)
{
    const qsizetype size = Text_.size();
    const qsizetype first = std::clamp<qsizetype>(start, 0, size);
    const qsizetype from = AlignToCharacter(Text_, first);
    const qsizetype to = std::max(from, AlignToCharacter(Text_, RangeEnd(start, length, first, size)));
    if (to == from && text.isEmpty())
        return std::nullopt;
    TLineChange change{from, Text_.mid(from, to - from), text, cause};
    if (kind == TEditKind::Command)
        History_.Separate();
    History_.SelectionRemoved(from, change.Removed, State());
    History_.Inserted(from, text);
    if (kind == TEditKind::Command)
        History_.Separate();
    if (from == 0 && to == size)
        Text_ = text; // shares the pasted text rather than copying it
    else
        Text_.replace(from, to - from, text);
    Cursor_ = Anchor_ = from + text.size();
    Changed(change);
    return change;
}

// What a Backspace (backwards) or a Delete takes with nothing selected.
std::optional<TLineChange> TLineText::Remove(qsizetype from, qsizetype to, bool backwards)
{
    if (to <= from)
        return std::nullopt;
    TLineChange change{from, Text_.mid(from, to - from), QString(), TLineCause::Removed};
    if (backwards)
        History_.Backspaced(from, change.Removed);
    else
        History_.Deleted(from, change.Removed);
    Text_.remove(from, to - from);
    Cursor_ = Anchor_ = from;
    Changed(change);
    return change;
}

std::optional<TLineChange> TLineText::Delete(TLineDeletion deletion)
{
    switch (deletion) {
    case TLineDeletion::NextCharacter:
        if (HasSelection())
            return DeleteSelection();
        return Remove(Cursor_, NextCaretPosition(Text_, Cursor_), false);
    case TLineDeletion::PreviousCodePoint:
        if (HasSelection())
            return DeleteSelection();
        // The unit before the caret; the other half of a pair goes with it.
        return Cursor_ > 0 ? Remove(AlignToCharacter(Text_, Cursor_ - 1), Cursor_, true) : std::nullopt;
    case TLineDeletion::NextWord:
        // Where the move leaves nothing selected (from the start of a
        // selection made leftwards, say), the character after the caret
        // goes, as in the desktop's other fields.
        MoveTo(NextWordStart(Text_, Cursor_), true);
        return Delete(TLineDeletion::NextCharacter);
    case TLineDeletion::PreviousWord: MoveTo(PreviousWordStart(Text_, Cursor_), true); return DeleteSelection();
    }
    return std::nullopt;
}

void TLineText::SetState(const TEditState& state)
{
    const auto within = [this](qsizetype position) {
        return AlignToCharacter(Text_, std::clamp<qsizetype>(position, 0, Text_.size()));
    };
    Cursor_ = within(state.Cursor);
    Anchor_ = Cursor_;
    if (state.End > state.Start)
        Anchor_ = within(state.Cursor == state.Start ? state.End : state.Start);
}

std::optional<TLineChange> TLineText::Apply(const std::optional<TEditOutcome>& outcome)
{
    if (!outcome)
        return std::nullopt;
    SetState(outcome->State);
    const TLineChange change{outcome->Start, outcome->Removed, outcome->Inserted, TLineCause::Undone};
    Changed(change);
    return change;
}

std::optional<TLineChange> TLineText::Undo() { return Apply(History_.Undo(Text_, State())); }

std::optional<TLineChange> TLineText::Redo() { return Apply(History_.Redo(Text_, State())); }

void TLineText::Changed(const TLineChange& change)
{
    if (Client_)
        Client_->TextChanged(change);
}

} // namespace Vcl
