#pragma once
// What undo and redo take back and do again in a text field, grouped as the
// desktop's line edits group them, so that one Ctrl+Z here takes back what
// it takes back in any other field:
//
// - what is typed in one go is one step; so is a run of Backspaces, and a
//   run of Deletes, each apart from the other and from typing;
// - moving the caret ends a run; an undo does not, so that what is typed
//   after an undo that stopped inside a typed run joins what is left of it;
// - taking out a selection starts a step that goes on with what is typed or
//   deleted next without moving, so that one undo brings back the selection
//   and takes back what replaced it;
// - a redo goes on to where the caret was moved afterwards, and leaves it
//   there.
//
// Those line edits keep one entry a character; this history keeps a run of
// them as one entry, so that a mebibyte pasted or deleted is one string.

#include <QString>

#include <deque>
#include <optional>

namespace Vcl {

// A caret and a selection as the history keeps them: the selection from
// Start to End, none when they are equal.
struct TEditState {
    qsizetype Cursor = 0;
    qsizetype Start = 0;
    qsizetype End = 0;
};

// What an undo or a redo did: at Start, Removed gave way to Inserted, and
// the caret and selection to put in place.
struct TEditOutcome {
    qsizetype Start = 0;
    QString Removed;
    QString Inserted;
    TEditState State;
};

class TEditHistory {
public:
    // What the history may hold, in characters of removed and inserted text
    // with a small charge for each entry; the oldest entries beyond it are
    // forgotten. The latest is kept whatever its size.
    static constexpr qsizetype MostCharacters = qsizetype{4} << 20;

    // What is recorded next starts a step of its own (the caret moved,
    // around a paste).
    void Separate() { Separate_ = true; }
    void Clear();

    // Each is recorded as the change is made, the text still as it was.
    // `text` went in at `position`.
    void Inserted(qsizetype position, const QString& text);
    // Backspace took `text` from `position`, the caret having stood at its end.
    void Backspaced(qsizetype position, const QString& text);
    // Delete took `text` from `position`, the caret standing there.
    void Deleted(qsizetype position, const QString& text);
    // The selection went, `text` from `position`; `before` is what undo
    // puts back, caret and selection.
    void SelectionRemoved(qsizetype position, const QString& text, const TEditState& before);

    bool CanUndo() const { return Done_ > 0; }
    bool CanRedo() const { return Done_ < static_cast<qsizetype>(Entries_.size()); }
    // Changes `text` back or forward one step; none when there was no step.
    std::optional<TEditOutcome> Undo(QString& text, const TEditState& now);
    std::optional<TEditOutcome> Redo(QString& text, const TEditState& now);

private:
    // In the order the grouping rules compare them by: the kinds up to
    // Deleted are runs of one key, the rest belong to taking out a selection.
    enum class TKind { Separator, Inserted, Backspaced, Deleted, SelectionRemoved };
    struct TEntry {
        TKind Kind = TKind::Separator;
        qsizetype Position = 0;
        // What went in or out. A run of Backspaces keeps it in the order it
        // went, the last character first, so that a long run only appends.
        QString Text;
        // A separator: where redo leaves the caret and selection. A removed
        // selection: what undo restores.
        TEditState State;
    };

    static bool IsRun(TKind kind) { return kind != TKind::Separator && kind < TKind::SelectionRemoved; }
    static bool EndsUndo(const TEntry& undone, const TEntry& next);
    static bool EndsRedo(const TEntry& redone, const TEntry& next);
    static qsizetype Cost(const TEntry& entry);
    // The entry a change joins, after the redo steps are forgotten and a
    // separator put in where one is due; `separator` is the state a redo
    // reaching that separator leaves.
    TEntry* Join(TKind kind, const TEditState& separator);
    void Add(TKind kind, qsizetype position, const QString& text, const TEditState& state);
    // Drops the oldest entries while they hold more than MostCharacters,
    // always keeping the latest.
    void TrimToLimit();

    std::deque<TEntry> Entries_;
    qsizetype Done_ = 0;
    qsizetype Characters_ = 0;
    bool Separate_ = false;
};

} // namespace Vcl
