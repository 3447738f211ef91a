#include "vcl/qt/edit/EditHistory.h"

#include <utility>

namespace Vcl {

// A step costs its texts and about what its own bookkeeping takes, so that
// a long run of one-character changes is bounded too.
qsizetype TEditHistory::Cost(const TEditStep& step)
{
    constexpr qsizetype StepCharacters = 48;
    return step.Removed.size() + step.Inserted.size() + StepCharacters;
}

void TEditHistory::Record(TEditStep step, bool typed)
{
    for (const TEditStep& undone : Redo_)
        Characters_ -= Cost(undone);
    Redo_.clear();
    if (typed && Typing_ && !Undo_.empty() && step.Removed.isEmpty()) {
        TEditStep& last = Undo_.back();
        if (last.Start + last.Inserted.size() == step.Start) {
            last.Inserted += step.Inserted;
            Characters_ += step.Inserted.size();
            TrimToLimit();
            return;
        }
    }
    Characters_ += Cost(step);
    Undo_.push_back(std::move(step));
    Typing_ = typed;
    TrimToLimit();
}

void TEditHistory::Clear()
{
    Undo_.clear();
    Redo_.clear();
    Characters_ = 0;
    Typing_ = false;
}

const TEditStep* TEditHistory::Undo()
{
    Typing_ = false;
    if (Undo_.empty())
        return nullptr;
    Redo_.push_back(std::move(Undo_.back()));
    Undo_.pop_back();
    return &Redo_.back();
}

const TEditStep* TEditHistory::Redo()
{
    Typing_ = false;
    if (Redo_.empty())
        return nullptr;
    Undo_.push_back(std::move(Redo_.back()));
    Redo_.pop_back();
    return &Undo_.back();
}

void TEditHistory::TrimToLimit()
{
    while (Characters_ > MostCharacters && Undo_.size() > 1) {
        Characters_ -= Cost(Undo_.front());
        Undo_.pop_front();
    }
}

} // namespace Vcl
