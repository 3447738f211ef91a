// What undo and redo go through, on its own.

#include "vcl/qt/edit/EditHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(TEditHistoryTest, KeepsTheLatestStepsWithinItsLimit)
{
    Vcl::TEditHistory history;
    const qsizetype mebi = qsizetype{1} << 20;
    for (int i = 0; i < 6; ++i)
        history.Record({i * mebi, QString(), QString(mebi, QChar(u'0' + i)), 0, 0}, false);
    int undone = 0;
    while (const Vcl::TEditStep* step = history.Undo()) {
        EXPECT_EQ(step->Inserted.front(), QChar(u'5' - undone)) << "latest first";
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(Vcl::TEditHistory::MostCharacters / mebi) - 1);

    history.Clear();
    history.Record({0, QString(), QString(2 * Vcl::TEditHistory::MostCharacters, u'1'), 0, 0}, false);
    EXPECT_TRUE(history.CanUndo()) << "the latest step is kept whatever its size";
}

} // namespace
