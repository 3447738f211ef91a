#pragma once
// The text of a one-line field with its caret, its selection and what undo
// and redo go through: everything a field edits, and nothing of what it
// shows. It needs no display and no application object, so that editing is
// tried out on its own; the field's widget shows it and is told of every
// change.

#include "vcl/qt/edit/EditHistory.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace Vcl {

// What made a change. Assistive technology is told of each kind in its own
// steps, those Qt's line edit tells it in.
enum class TLineCause {
    Inserted, // text put in place of the selection or of a stretch, even none
    Removed, // a selection, a stretch, or what Backspace or Delete took; nothing put in
    Undone, // by undo or redo
    // A whole new text the program put in, rather than an edit: whoever
    // shows it starts showing it from its beginning.
    NewText,
};

// One change the text went through: at Start, Removed gave way to Inserted.
struct TLineChange {
    qsizetype Start = 0;
    QString Removed;
    QString Inserted;
    TLineCause Cause = TLineCause::Inserted;
};

// How the caret or the selection was set.
enum class TSelectionSet {
    Moved, // the caret moved, any selection dropped
    Extended, // the caret moved, the selection stretching from the anchor to it
    Selected, // a selection from an anchor to a caret set outright
};

// Whoever shows the text. Each call comes after the change is made, with
// the text, caret and selection already as they now are.
class TLineTextClient {
public:
    // The text changed; the caret and the anchor moved with it.
    virtual void TextChanged(const TLineChange& change) = 0;
    // The caret or the selection was set, the text unchanged. Sent even
    // when they end up where they were: a caret put back is shown again.
    virtual void SelectionChanged(TSelectionSet how) = 0;

protected:
    ~TLineTextClient() = default;
};

// How a change joins the history.
enum class TEditKind {
    // A key's edit: typed text continues what was typed before it, and what
    // is typed next continues it, as the history's rules group them.
    Typed,
    // A step of its own, apart from what comes before and after: a paste, a
    // change made by assistive technology or by the program.
    Command,
};

// Where the caret goes, from where it is.
enum class TLineMotion {
    NextCharacter, // a letter with its marks, an emoji with its modifiers
    PreviousCharacter,
    NextWord, // the start of the next word (TextBoundaries.h says what a word is)
    PreviousWord, // the start of this word, or of the one before
    LineStart,
    LineEnd,
};

// What a deletion key takes.
enum class TLineDeletion {
    // With a selection, the selection; without, the whole next character.
    NextCharacter,
    // With a selection, the selection; without, one code point: a mark
    // typed last goes alone.
    PreviousCodePoint,
    // The caret goes to the next word start, or back to a word start, and
    // what is then selected goes: with a selection already there, that
    // selection stretched or shrunk from its caret to there. Going forwards
    // with nothing then selected, the next character goes instead.
    NextWord,
    PreviousWord,
};

class TLineText {
public:
    explicit TLineText(TLineTextClient* client = nullptr) : Client_(client) {}
    TLineText(const TLineText&) = delete;
    TLineText& operator=(const TLineText&) = delete;

    void SetClient(TLineTextClient* client) { Client_ = client; }

    const QString& Text() const { return Text_; }
    // A whole new text with the caret at its start; what undo could take
    // back is forgotten.
    void SetText(const QString& text);

    qsizetype Cursor() const { return Cursor_; }
    qsizetype Anchor() const { return Anchor_; }
    qsizetype SelectionStart() const { return std::min(Anchor_, Cursor_); }
    qsizetype SelectionEnd() const { return std::max(Anchor_, Cursor_); }
    bool HasSelection() const { return Anchor_ != Cursor_; }
    QString SelectedText() const;

    // The caret to `cursor`, the selection from `anchor` to it. Both are
    // kept within the text and on whole code points; moving the caret ends
    // the step being typed.
    void SetSelection(qsizetype anchor, qsizetype cursor);
    void SetCursor(qsizetype position) { SetSelection(position, position); }
    void SelectAll();
    // The caret to `position`; with `select` the selection stretches from
    // the anchor to it, without it there is none.
    void MoveTo(qsizetype position, bool select)
    {
        Select(select ? Anchor_ : position, position, select ? TSelectionSet::Extended : TSelectionSet::Moved);
    }
    // Every motion goes from the caret, a selection or not; without
    // `select` it drops the selection.
    void Move(TLineMotion motion, bool select) { MoveTo(Target(motion), select); }
    qsizetype Target(TLineMotion motion) const;
    // The word at `position` as a double-click selects it: a word, or a run
    // of punctuation, without the spaces after it.
    void SelectWordAt(qsizetype position);

    // Edits the text. The range [start, start + length) is kept within the
    // text, and each end that falls inside a surrogate pair moves back to
    // the pair's start, so that no pair is ever split and an empty range
    // stays empty. The change is recorded for undo (what was removed as a
    // selection, whose undo brings back the caret and selection of now),
    // made, and the caret put after what was inserted with nothing
    // selected. Nothing to remove and nothing to insert is no change:
    // nothing is recorded and a typed step goes on.
    std::optional<TLineChange> Replace(qsizetype start, qsizetype length, const QString& text,
                                       TEditKind kind = TEditKind::Command);
    // In place of the selection, or at the caret.
    // Even nothing in place of a selection is an insertion, told as Qt's
    // line edit tells a paste of nothing.
    std::optional<TLineChange> Insert(const QString& text, TEditKind kind = TEditKind::Command)
    {
        return Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, kind, TLineCause::Inserted);
    }
    // The selection goes as a key takes it: what is typed next without
    // moving joins the same undo step.
    std::optional<TLineChange> DeleteSelection()
    {
        return Edit(SelectionStart(), SelectionEnd() - SelectionStart(), QString(), TEditKind::Typed,
                    TLineCause::Removed);
    }
    std::optional<TLineChange> Delete(TLineDeletion deletion);

    bool CanUndo() const { return History_.CanUndo(); }
    bool CanRedo() const { return History_.CanRedo(); }
    // The change each made, none when there was nothing to take back or do
    // again. Undo restores the selection a removed selection had; redo puts
    // the caret where the user moved it after the step, or after what it
    // did again (EditHistory.h gives the rules).
    std::optional<TLineChange> Undo();
    std::optional<TLineChange> Redo();

private:
    TEditState State() const { return {Cursor_, SelectionStart(), SelectionEnd()}; }
    void Select(qsizetype anchor, qsizetype cursor, TSelectionSet how);
    std::optional<TLineChange> Edit(qsizetype start, qsizetype length, const QString& text, TEditKind kind,
                                    TLineCause cause);
    void SetState(const TEditState& state);
    std::optional<TLineChange> Remove(qsizetype from, qsizetype to, bool backwards);
    std::optional<TLineChange> Apply(const std::optional<TEditOutcome>& outcome);
    void Changed(const TLineChange& change);

    QString Text_;
    qsizetype Cursor_ = 0;
    qsizetype Anchor_ = 0;
    TEditHistory History_;
    TLineTextClient* Client_;
};

} // namespace Vcl
