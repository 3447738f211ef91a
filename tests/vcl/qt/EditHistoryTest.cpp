// What undo and redo go through, on its own.

#include "vcl/qt/edit/EditHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(TEditHistoryTest, KeepsTheLatestStepsWithinItsLimit)
{
    Vcl::TEditHistory history;
    const qsizetype mebi = qsizetype{1} << 20;
    QString text;
    for (int i = 0; i < 6; ++i) {
        // Without this, insertions that each start where the last ended could join into one entry,
        // and there would be no older steps to forget.
        history.Separate();
        const QString inserted(mebi, QChar(u'0' + i));
        // Recorded before the text grows, so its size is still the place of insertion.
        history.Inserted(text.size(), inserted);
        text += inserted;
    }
    int undone = 0;
    // Undo edits the text in place, so the size passed as the caret shrinks with each round.
    while (const std::optional<Vcl::TEditOutcome> outcome = history.Undo(text, {text.size(), 0, 0})) {
        EXPECT_EQ(outcome->Removed.front(), QChar(u'5' - undone)) << "latest first";
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(Vcl::TEditHistory::MostCharacters / mebi) - 1);
    EXPECT_EQ(text.size(), (6 - undone) * mebi) << "what was forgotten stays";

    history.Clear();
    history.Inserted(0, QString(2 * Vcl::TEditHistory::MostCharacters, u'1'));
    EXPECT_TRUE(history.CanUndo()) << "the latest step is kept whatever its size";
}

// A run of a mebibyte of Backspaces is one entry that only grows at its end,
// and comes back whole, in order.
TEST(TEditHistoryTest, BackspaceRunComesBackInOrder)
{
    Vcl::TEditHistory history;
    QString text = QStringLiteral("ab\U0001F600cd");
    const QString original = text;
    while (!text.isEmpty()) {
        const qsizetype end = text.size();
        // A surrogate pair goes as one step: the six code units are cut at 5, 4, 2, 1 and 0, never
        // at 3.
        const qsizetype start = end >= 2 && text.at(end - 1).isLowSurrogate() ? end - 2 : end - 1;
        history.Backspaced(start, text.mid(start));
        text.truncate(start);
    }
    const std::optional<Vcl::TEditOutcome> outcome = history.Undo(text, {0, 0, 0});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(text, original);
    EXPECT_EQ(outcome->State.Cursor, original.size());
    // One undo must use up all five Backspaces, as nothing separated them.
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
