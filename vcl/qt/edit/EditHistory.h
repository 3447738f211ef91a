#pragma once
// What undo and redo take back and do again in a text field.

#include <QString>

#include <deque>
#include <vector>

namespace Vcl {

// One change of the text: at Start, Removed gave way to Inserted.
struct TEditStep {
    qsizetype Start = 0;
    QString Removed;
    QString Inserted;
    // The selection before the change, which taking it back restores.
    qsizetype AnchorBefore = 0;
    qsizetype CursorBefore = 0;
};

class TEditHistory {
public:
    // What the history may hold, in characters of removed and inserted text
    // with a small charge for each step; the oldest steps beyond it are
    // forgotten. The latest step is kept whatever its size.
    static constexpr qsizetype MostCharacters = qsizetype{4} << 20;

    // A typed change that follows a typed change where it ended continues it,
    // so that one undo takes back what was typed in one go.
    void Record(TEditStep step, bool typed);
    // What is typed next starts a change of its own.
    void Separate() { Typing_ = false; }
    void Clear();

    bool CanUndo() const { return !Undo_.empty(); }
    bool CanRedo() const { return !Redo_.empty(); }
    // The change to take back, or to do again, now moved to the other side;
    // null when there is none. Valid until the history changes again.
    const TEditStep* Undo();
    const TEditStep* Redo();

private:
    static qsizetype Cost(const TEditStep& step);
    // Drops the oldest steps while they hold more than MostCharacters,
    // always keeping the latest.
    void TrimToLimit();

    std::deque<TEditStep> Undo_;
    std::vector<TEditStep> Redo_;
    qsizetype Characters_ = 0;
    bool Typing_ = false;
};

} // namespace Vcl
