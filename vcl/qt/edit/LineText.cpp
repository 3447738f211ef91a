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
        return std::clamp<qsizetype>(start + length, first, size);   // signs differ: no overflow
    return length >= size - first ? size : first + length;
}

} // namespace

void TLineText::SetText(const QString& text)
{
    const TLineChange change{0, std::exchange(Text_, text), text, true};
    Cursor_ = Anchor_ = 0;
    History_.Clear();
    Changed(change);
}

QString TLineText::SelectedText() const
{
    return Text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TLineText::SetSelection(qsizetype anchor, qsizetype cursor)
{
    Anchor_ = AlignToCharacter(Text_, std::clamp<qsizetype>(anchor, 0, Text_.size()));
    Cursor_ = AlignToCharacter(Text_, std::clamp<qsizetype>(cursor, 0, Text_.size()));
    History_.Separate();
    if (Client_)
        Client_->SelectionChanged();
}

qsizetype TLineText::Target(TLineMotion motion, bool select) const
{
    switch (motion) {
    case TLineMotion::NextCharacter:
        return HasSelection() && !select ? SelectionEnd() : NextCaretPosition(Text_, Cursor_);
    case TLineMotion::PreviousCharacter:
        return HasSelection() && !select ? SelectionStart() : PreviousCaretPosition(Text_, Cursor_);
    case TLineMotion::NextWord: return NextWordStart(Text_, Cursor_);
    case TLineMotion::PreviousWord: return PreviousWordStart(Text_, Cursor_);
    case TLineMotion::LineStart: return 0;
    case TLineMotion::LineEnd: return Text_.size();
    }
    return Cursor_;
}

void TLineText::SelectWordAt(qsizetype position)
{
    const auto [first, last] = WordAround(Text_, position);
    SetSelection(first, last);
}

std::optional<TLineChange> TLineText::Replace(qsizetype start, qsizetype length, const QString& text, TEditKind kind)
{
    const qsizetype size = Text_.size();
    const qsizetype first = std::clamp<qsizetype>(start, 0, size);
    const qsizetype from = AlignToCharacter(Text_, first);
    const qsizetype to = std::max(from, AlignToCharacter(Text_, RangeEnd(start, length, first, size)));
    if (to == from && text.isEmpty())
        return std::nullopt;
    TLineChange change{from, Text_.mid(from, to - from), text};
    History_.Record({from, change.Removed, text, Anchor_, Cursor_}, kind == TEditKind::Typed);
    if (from == 0 && to == size)
        Text_ = text;   // shares the pasted text rather than copying it
    else
        Text_.replace(from, to - from, text);
    Cursor_ = Anchor_ = from + text.size();
    Changed(change);
    return change;
}

std::optional<TLineChange> TLineText::Delete(TLineDeletion deletion)
{
    if (HasSelection())
        return DeleteSelection();
    switch (deletion) {
    case TLineDeletion::NextCharacter: return Replace(Cursor_, NextCaretPosition(Text_, Cursor_) - Cursor_, QString());
    case TLineDeletion::PreviousCodePoint:
        // The unit before the caret; the other half of a pair goes with it.
        return Cursor_ > 0 ? Replace(Cursor_ - 1, 1, QString()) : std::nullopt;
    case TLineDeletion::NextWord: return Replace(Cursor_, NextWordStart(Text_, Cursor_) - Cursor_, QString());
    case TLineDeletion::PreviousWord: {
        const qsizetype start = PreviousWordStart(Text_, Cursor_);
        return Replace(start, Cursor_ - start, QString());
    }
    }
    return std::nullopt;
}

std::optional<TLineChange> TLineText::Undo()
{
    const TEditStep* step = History_.Undo();
    if (!step)
        return std::nullopt;
    const TLineChange change{step->Start, step->Inserted, step->Removed};
    Text_.replace(step->Start, step->Inserted.size(), step->Removed);
    Anchor_ = std::clamp<qsizetype>(step->AnchorBefore, 0, Text_.size());
    Cursor_ = std::clamp<qsizetype>(step->CursorBefore, 0, Text_.size());
    Changed(change);
    return change;
}

std::optional<TLineChange> TLineText::Redo()
{
    const TEditStep* step = History_.Redo();
    if (!step)
        return std::nullopt;
    const TLineChange change{step->Start, step->Removed, step->Inserted};
    Text_.replace(step->Start, step->Removed.size(), step->Inserted);
    Cursor_ = Anchor_ = step->Start + step->Inserted.size();
    Changed(change);
    return change;
}

void TLineText::Changed(const TLineChange& change)
{
    if (Client_)
        Client_->TextChanged(change);
}

} // namespace Vcl
