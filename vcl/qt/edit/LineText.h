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

// One change the text went through: at Start, Removed gave way to Inserted.
struct TLineChange {
    qsizetype Start = 0;
    QString Removed;
    QString Inserted;
    // A whole new text the program put in, rather than an edit: whoever
    // shows it starts showing it from its beginning.
    bool NewText = false;
};

// Whoever shows the text. Each call comes after the change is made, with
// the text, caret and selection already as they now are.
class TLineTextClient {
public:
    // The text changed; the caret and the anchor moved with it.
    virtual void TextChanged(const TLineChange& change) = 0;
    // The caret or the selection was set, the text unchanged. Sent even
    // when they end up where they were: a caret put back is shown again.
    virtual void SelectionChanged() = 0;

protected:
    ~TLineTextClient() = default;
};

// How a change joins the history.
enum class TEditKind {
    // Typed text: continues the typed run it follows, so that one undo takes
    // back what was typed in one go.
    Typed,
    // A step of its own: a paste, a deletion, a cut, a change made by
    // assistive technology or by the program.
    Command,
};

// Where the caret goes, from where it is.
enum class TLineMotion {
    NextCharacter,       // a letter with its marks, an emoji with its modifiers
    PreviousCharacter,
    NextWord,            // the start of the next word
    PreviousWord,        // the start of this word, or of the one before
    LineStart,
    LineEnd,
};

// What a deletion key takes when nothing is selected; with a selection,
// each takes the selection.
enum class TLineDeletion {
    NextCharacter,       // the whole next character, as a caret step
    PreviousCodePoint,   // one code point: a mark typed last goes alone
    NextWord,            // up to the start of the next word
    PreviousWord,        // back to the start of this word, or of the one before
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
    // kept within the text and on whole code points; the typed run ends.
    void SetSelection(qsizetype anchor, qsizetype cursor);
    void SetCursor(qsizetype position) { SetSelection(position, position); }
    void SelectAll() { SetSelection(0, Text_.size()); }
    // The caret to `position`; with `select` the selection stretches from
    // the anchor to it, without it there is none.
    void MoveTo(qsizetype position, bool select) { SetSelection(select ? Anchor_ : position, position); }
    // A motion without `select` and with a selection collapses it: a
    // character step to the side it goes, other motions from the caret.
    void Move(TLineMotion motion, bool select) { MoveTo(Target(motion, select), select); }
    qsizetype Target(TLineMotion motion, bool select) const;
    // The word, or the run of spaces or punctuation, at `position`.
    void SelectWordAt(qsizetype position);

    // The one way the text is edited. The range [start, start + length) is
    // kept within the text, and each end that falls inside a surrogate pair
    // moves back to the pair's start, so that no pair is ever split and an
    // empty range stays empty. The change is recorded for undo, made, and
    // the caret put after what was inserted with nothing selected. Nothing
    // to remove and nothing to insert is no change: nothing is recorded and
    // a typed run goes on.
    std::optional<TLineChange> Replace(qsizetype start, qsizetype length, const QString& text,
                                       TEditKind kind = TEditKind::Command);
    // In place of the selection, or at the caret.
    std::optional<TLineChange> Insert(const QString& text, TEditKind kind = TEditKind::Command)
    {
        return Replace(SelectionStart(), SelectionEnd() - SelectionStart(), text, kind);
    }
    std::optional<TLineChange> DeleteSelection() { return Insert(QString()); }
    std::optional<TLineChange> Delete(TLineDeletion deletion);

    bool CanUndo() const { return History_.CanUndo(); }
    bool CanRedo() const { return History_.CanRedo(); }
    // The change each made, none when there was nothing to take back or do
    // again. Undo restores the selection the step started from; redo puts
    // the caret after what it inserts again.
    std::optional<TLineChange> Undo();
    std::optional<TLineChange> Redo();

private:
    void Changed(const TLineChange& change);

    QString Text_;
    qsizetype Cursor_ = 0;
    qsizetype Anchor_ = 0;
    TEditHistory History_;
    TLineTextClient* Client_;
};

} // namespace Vcl
