// What assistive technology is told as the field is edited, held against
// what Qt's own line edit tells it: the same steps to both (FieldOracle.h),
// and after each step the events each sent in that step compared, their
// kind, offsets, text and caret, in order. A screen reader follows a field
// by these alone: a selection it is not told has gone is read out as still
// there, and a caret it is not told of is not followed.
//
// The text each sequence starts from is set by the program, where the field
// differs on purpose (FieldOracle.h); what that tells is not compared, only
// what the steps after it tell.
//
// Offscreen, Qt's platform never turns assistive technology on: the test
// turns it on itself, as Qt's own tests do, and takes the events before
// they would go to the platform.

#include "tests/support/CaseName.h"
#include "tests/vcl/qt/FieldOracle.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace FieldOracle;

// A code unit a line edit tells of alone (half an emoji) shows as its number.
std::string Quoted(const QString& text)
{
    std::string quoted = "\"";
    for (const QChar unit : text) {
        if (unit.isSurrogate())
            quoted += "\\u" + QString::number(unit.unicode(), 16).toStdString();
        else
            quoted += QString(unit).toStdString();
    }
    return quoted + '"';
}

std::string Describe(QAccessibleEvent& event)
{
    std::ostringstream out;
    switch (event.type()) {
    case QAccessible::TextInserted: {
        const auto& inserted = static_cast<QAccessibleTextInsertEvent&>(event);
        out << "insert at " << inserted.changePosition() << ' ' << Quoted(inserted.textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto& removed = static_cast<QAccessibleTextRemoveEvent&>(event);
        out << "remove at " << removed.changePosition() << ' ' << Quoted(removed.textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto& updated = static_cast<QAccessibleTextUpdateEvent&>(event);
        out << "update at " << updated.changePosition() << ' ' << Quoted(updated.textRemoved()) << " to "
            << Quoted(updated.textInserted());
        break;
    }
    case QAccessible::TextSelectionChanged: {
        const auto& selection = static_cast<QAccessibleTextSelectionEvent&>(event);
        out << "selection " << selection.selectionStart() << '-' << selection.selectionEnd();
        break;
    }
    case QAccessible::TextCaretMoved: out << "caret"; break;
    default: return {};   // focus, state and the rest: not the text's
    }
    out << ", caret " << static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition();
    return out.str();
}

// The text events each widget sent since they were last taken.
std::map<const QObject*, std::vector<std::string>>& Sent()
{
    static std::map<const QObject*, std::vector<std::string>> sent;
    return sent;
}

void Record(QAccessibleEvent* event)
{
    if (std::string described = Describe(*event); !described.empty())
        Sent()[event->object()].push_back(std::move(described));
}

std::vector<std::string> Take(const QObject* widget)
{
    std::vector<std::string> taken;
    if (const auto found = Sent().find(widget); found != Sent().end())
        taken = std::move(found->second);
    Sent().erase(widget);
    return taken;
}

std::string Listed(const std::vector<std::string>& events)
{
    std::string list;
    for (const std::string& event : events)
        list += "\n    " + event;
    return list.empty() ? "\n    nothing" : list;
}

// After the text is set, what it told is dropped; after each step, the two
// fields' events of that step compared.
TCheck SameEvents()
{
    return [](const TFieldPair& pair, bool afterStep) -> std::optional<std::string> {
        const std::vector<std::string> expected = Take(&pair.Oracle());
        const std::vector<std::string> actual = Take(&pair.Field());
        if (!afterStep || expected == actual)
            return std::nullopt;
        return "  Qt's line edit told:" + Listed(expected) + "\n  the field told:" + Listed(actual);
    };
}

QPlatformAccessibility& PlatformAccessibility()
{
    return *QGuiApplicationPrivate::platformIntegration()->accessibility();
}

class TFieldEvents : public TQuickClicks {
protected:
    void SetUp() override
    {
        TQuickClicks::SetUp();
        ASSERT_NE(QGuiApplicationPrivate::platformIntegration()->accessibility(), nullptr);
        QAccessible::installUpdateHandler(&Record);
        PlatformAccessibility().setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
    }
    void TearDown() override
    {
        PlatformAccessibility().setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        Sent().clear();
        TQuickClicks::TearDown();
    }
};

class TFieldEventsCase : public TFieldEvents, public ::testing::WithParamInterface<TCase> {};

TEST_P(TFieldEventsCase, TellAsQtsLineEdit)
{
    const TOutcome outcome = RunCase(GetParam(), SameEvents());
    EXPECT_FALSE(outcome.Divergence.has_value()) << *outcome.Divergence;
    EXPECT_FALSE(outcome.OracleLeftItsText) << "the case runs into Qt's redo fault";
}

const TStep Redo = Key(Qt::Key_Z, CtrlShift);
const TStep ShiftLeft = Key(Qt::Key_Left, Shift);
const TStep ShiftRight = Key(Qt::Key_Right, Shift);

const TCase EventsCases[] = {
    {"TypingOverASelection", u"hello world", 2, {ShiftRight, ShiftRight, Type(u"x")}},
    {"EndCollapsesASelection", u"hello world", 2, {ShiftRight, Key(Qt::Key_End), Key(Qt::Key_End)}},
    {"ClickCollapsesASelection", u"hello world", 0, {Key(Qt::Key_End, Shift), ClickOn(3), ClickOn(3)}},
    {"ShiftLeftGrowsAndShrinks", u"hello", 3, {ShiftLeft, ShiftLeft, ShiftRight, ShiftRight, ShiftRight}},
    {"ShiftLeftAtTheStart", u"ab", 0, {ShiftLeft, Key(Qt::Key_Home, Shift)}},
    {"ArrowFromASelection", u"hello", 1, {ShiftRight, ShiftRight, Key(Qt::Key_Left), Key(Qt::Key_Left)}},
    {"SelectAll", u"abc", 1, {Key(Qt::Key_A, Ctrl), Key(Qt::Key_A, Ctrl)}},
    {"SelectAllInAnEmptyField", u"", 0, {Key(Qt::Key_A, Ctrl)}},
    {"BackspaceOnASelection", u"hello world", 6, {Key(Qt::Key_End, Shift), Key(Qt::Key_Backspace)}},
    {"DeleteOnASelection", u"hello world", 6, {Key(Qt::Key_Home, Shift), Key(Qt::Key_Delete)}},
    {"BackspaceAndDelete", u"abc", 2, {Key(Qt::Key_Backspace), Key(Qt::Key_Delete), Key(Qt::Key_Backspace)}},
    {"BackspaceOverAnEmoji", u"a😀b", 3, {Key(Qt::Key_Backspace)}},
    {"DeleteOverAnAccent", u"ae\u0301b", 1, {Key(Qt::Key_Delete)}},
    {"UndoRedoRestoringASelection", u"hello world", 2, {ShiftRight, ShiftRight, Type(u"x"), Undo, Redo, Undo}},
    {"UndoRedoTyping", u"", 0, {Type(u"ab"), Key(Qt::Key_Left), Undo, Redo}},
    {"CutAndPaste", u"hello world", 0, {Key(Qt::Key_Right, CtrlShift), Key(Qt::Key_X, Ctrl), Key(Qt::Key_End),
                                        Key(Qt::Key_V, Ctrl)}},
    {"PasteOverASelection", u"abc", 0, {ClipboardHolds(u"XY"), Key(Qt::Key_End, Shift), Key(Qt::Key_V, Ctrl)}},
    {"PasteNothingOverASelection", u"abc", 0, {ClipboardHolds(u""), Key(Qt::Key_End, Shift), Key(Qt::Key_V, Ctrl)}},
    {"DoubleClickSelectsAWord", u"one two three", 0, {DoubleClickOn(5), DoubleClickOn(9)}},
    {"TripleClickSelectsAll", u"one two", 0, {TripleClickOn(1)}},
    {"DragSelects", u"hello world", 0, {DragFrom(1, 120), DragFrom(9, -100)}},
    {"ShiftClick", u"hello world", 0, {ClickOn(2), ShiftClickOn(8), ShiftClickOn(8)}},
    {"DeleteWords", u"foo.bar baz qux", 15, {Key(Qt::Key_Backspace, Ctrl), Key(Qt::Key_Home),
                                             Key(Qt::Key_Delete, Ctrl)}},
    {"DeleteWordsFromASelection", u"foo.bar baz qux", 5, {ShiftRight, ShiftRight, Key(Qt::Key_Backspace, Ctrl)}},
    {"DeleteToTheEndAndTheLine", u"abc def", 2, {Key(Qt::Key_K, Ctrl), Undo, Key(Qt::Key_U, Ctrl)}},
    {"MiddleClickPastesThePrimarySelection", u"abc", 0, {Key(Qt::Key_End, Shift), PrimaryHolds(u"XY"),
                                                         MiddleClickOn(1)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TFieldEventsCase, ::testing::ValuesIn(EventsCases), TestSupport::CaseName);

TEST_F(TFieldEvents, RandomSequencesTellAsQtsLineEdit)
{
    const TRandomOutcome run = RunRandomSequences(20260117, SameEvents());
    EXPECT_EQ(run.Differed, 0) << run.Differed << " of " << TRandomSequences::Sequences
                               << " sequences told otherwise than Qt's line edit; the first:\n"
                               << run.FirstDiffered;
}

} // namespace
