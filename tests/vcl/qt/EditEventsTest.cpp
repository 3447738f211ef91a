// What assistive technology is told as the field is edited, held against
// what Qt's own line edit tells it: the same steps to both (FieldOracle.h),
// and after each step the events each sent in that step compared, their
// kind, offsets, text and caret, in order. A screen reader follows a field
// by these alone: a selection it is not told has gone is read out as still
// there, and a caret it is not told of is not followed.
//
// The text each sequence starts from is set by the program, where the field
// differs on purpose (FieldOracle.h); what that tells is not compared, only
// what the steps after it tell. Where the field tells more than Qt's line
// edit on purpose (EditEvents.cpp), the comparison allows exactly that:
// - Qt's line edit removes what Backspace or Delete takes a code unit at a
//   time; its run of one-unit removes is compared as the one remove of all
//   of them that the field sends.
// - On an undo or a redo Qt's line edit tells nothing of the text; there the
//   field's text events are left out of the comparison, and must instead
//   come before its caret and selection events and turn the text it held
//   before the step into the text it holds after. Nor does it tell of a
//   selection the undo brings back; the field's must be its last event and
//   hold the selection it shows.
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

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace FieldOracle;
using TestSupport::PrintTo; // a table row prints as its name

// One event told of the text, its caret or its selection.
struct TTold {
    QAccessible::Event Type = QAccessible::TextCaretMoved;
    int Position = 0; // where text went or came; the selection's start
    int End = 0; // the selection's end
    QString Removed;
    QString Inserted;
    int Caret = 0;

    bool IsText() const
    {
        return Type == QAccessible::TextInserted || Type == QAccessible::TextRemoved ||
               Type == QAccessible::TextUpdated;
    }
};

// A code unit told of alone (half an emoji) shows as its number.
std::string Quoted(const QString& text)
{
    std::string quoted = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            quoted += text.mid(i++, 2).toStdString();
        } else if (text.at(i).isSurrogate()) {
            quoted += "\\u" + QString::number(text.at(i).unicode(), 16).toStdString();
        } else {
            quoted += QString(text.at(i)).toStdString();
        }
    }
    return quoted + '"';
}

std::string Describe(const TTold& told)
{
    std::ostringstream out;
    switch (told.Type) {
    case QAccessible::TextInserted: out << "insert at " << told.Position << ' ' << Quoted(told.Inserted); break;
    case QAccessible::TextRemoved: out << "remove at " << told.Position << ' ' << Quoted(told.Removed); break;
    case QAccessible::TextUpdated:
        out << "update at " << told.Position << ' ' << Quoted(told.Removed) << " to " << Quoted(told.Inserted);
        break;
    case QAccessible::TextSelectionChanged: out << "selection " << told.Position << '-' << told.End; break;
    default: out << "caret"; break;
    }
    out << ", caret " << told.Caret;
    return out.str();
}

std::vector<std::string> Described(const std::vector<TTold>& events)
{
    std::vector<std::string> described;
    for (const TTold& told : events)
        described.push_back(Describe(told));
    return described;
}

// Focus, state and the rest are not the text's: none.
std::optional<TTold> Told(QAccessibleEvent& event)
{
    TTold told;
    told.Type = event.type();
    switch (event.type()) {
    case QAccessible::TextInserted: {
        const auto& inserted = static_cast<QAccessibleTextInsertEvent&>(event);
        told.Position = inserted.changePosition();
        told.Inserted = inserted.textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto& removed = static_cast<QAccessibleTextRemoveEvent&>(event);
        told.Position = removed.changePosition();
        told.Removed = removed.textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto& updated = static_cast<QAccessibleTextUpdateEvent&>(event);
        told.Position = updated.changePosition();
        told.Removed = updated.textRemoved();
        told.Inserted = updated.textInserted();
        break;
    }
    case QAccessible::TextSelectionChanged: {
        const auto& selection = static_cast<QAccessibleTextSelectionEvent&>(event);
        told.Position = selection.selectionStart();
        told.End = selection.selectionEnd();
        break;
    }
    case QAccessible::TextCaretMoved: break;
    default: return std::nullopt;
    }
    told.Caret = static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition();
    return told;
}

// The text events each widget sent since they were last taken.
std::map<const QObject*, std::vector<TTold>>& Sent()
{
    static std::map<const QObject*, std::vector<TTold>> sent;
    return sent;
}

void Record(QAccessibleEvent* event)
{
    if (std::optional<TTold> told = Told(*event))
        Sent()[event->object()].push_back(std::move(*told));
}

std::vector<TTold> Take(const QObject* widget)
{
    std::vector<TTold> taken;
    if (const auto found = Sent().find(widget); found != Sent().end())
        taken = std::move(found->second);
    Sent().erase(widget);
    return taken;
}

std::string Listed(const std::vector<TTold>& events)
{
    std::string list;
    for (const TTold& told : events)
        list += "\n    " + Describe(told);
    return list.empty() ? "\n    nothing" : list;
}

bool IsUnitRemove(const TTold& told) { return told.Type == QAccessible::TextRemoved && told.Removed.size() == 1; }

// Qt's line edit's removes of one code unit each, in a row, as one remove:
// Delete's all at the caret, Backspace's each one before the last (it takes
// at most a pair that way). Nothing else it does sends two removes at once.
std::vector<TTold> UnitRemovesJoined(const std::vector<TTold>& events)
{
    std::vector<TTold> joined;
    bool joining = false; // the last of `joined` is a run of one-unit removes
    for (const TTold& told : events) {
        TTold* run = joining && IsUnitRemove(told) ? &joined.back() : nullptr;
        if (run && told.Position == run->Position) {
            run->Removed += told.Removed;
        } else if (run && told.Position + 1 == run->Position && run->Removed.size() == 1) {
            run->Removed.prepend(told.Removed);
            run->Position = told.Position;
            run->Caret = told.Caret;
        } else {
            joined.push_back(told);
            joining = IsUnitRemove(told);
        }
    }
    return joined;
}

bool IsUndoOrRedo(const TStep* step)
{
    if (!step || !step->Pressed)
        return false;
    const QKeySequence pressed(*step->Pressed);
    return QKeySequence::keyBindings(QKeySequence::Undo).contains(pressed) ||
           QKeySequence::keyBindings(QKeySequence::Redo).contains(pressed);
}

// Where the field's text events of an undo or a redo are wrong, how; they
// are taken out of `events`.
std::optional<std::string> TakeUndoText(std::vector<TTold>& events, QString text, const QString& after)
{
    const auto firstOther =
        std::find_if(events.begin(), events.end(), [](const TTold& told) { return !told.IsText(); });
    if (std::any_of(firstOther, events.end(), [](const TTold& told) { return told.IsText(); }))
        return "  the field told of the undone text after its caret or selection:" + Listed(events);
    const std::vector<TTold> textEvents(events.begin(), firstOther);
    for (const TTold& told : textEvents) {
        if (told.Position < 0 || told.Position > text.size() ||
            text.mid(told.Position, told.Removed.size()) != told.Removed)
            return "  the field told of text changes \"" + text.toStdString() +
                   "\" does not have room for:" + Listed(textEvents);
        text.replace(told.Position, told.Removed.size(), told.Inserted);
    }
    if (text != after)
        return "  the field's text events make \"" + text.toStdString() + "\" where it holds \"" + after.toStdString() +
               "\":" + Listed(textEvents);
    events.erase(events.begin(), firstOther);
    return std::nullopt;
}

// Where the field's telling of the selection an undo or a redo brought back
// is wrong, how; it is taken out of `events`.
std::optional<std::string> TakeRestoredSelection(std::vector<TTold>& events, const Vcl::TEditWidget& field)
{
    if (events.empty() || events.back().Type != QAccessible::TextSelectionChanged)
        return "  the field did not tell of the selection the undo brought back:" + Listed(events);
    const TTold& told = events.back();
    if (told.Position != field.SelectionStart() || told.End != field.SelectionEnd() ||
        told.Caret != field.CursorPosition())
        return "  the field told of another selection than the one the undo brought back:" + Listed(events);
    events.pop_back();
    return std::nullopt;
}

// After the text is set, what it told is dropped; after each step, the two
// fields' events of that step compared.
TCheck SameEvents()
{
    auto before = std::make_shared<QString>();
    auto selectedBefore = std::make_shared<bool>(false);
    return [before, selectedBefore](const TFieldPair& pair, const TStep* step) -> std::optional<std::string> {
        const std::vector<TTold> expected = UnitRemovesJoined(Take(&pair.Oracle()));
        std::vector<TTold> actual = Take(&pair.Field());
        const QString text = std::exchange(*before, pair.Field().Text());
        const bool wasSelected = std::exchange(*selectedBefore, pair.Field().HasSelection());
        if (!step)
            return std::nullopt;
        const bool qtToldText =
            std::any_of(expected.begin(), expected.end(), [](const TTold& told) { return told.IsText(); });
        const bool qtToldSelection = std::any_of(expected.begin(), expected.end(), [](const TTold& told) {
            return told.Type == QAccessible::TextSelectionChanged;
        });
        if (IsUndoOrRedo(step) && !qtToldText)
            if (std::optional<std::string> wrong = TakeUndoText(actual, text, pair.Field().Text()))
                return wrong;
        if (IsUndoOrRedo(step) && !qtToldSelection && !wasSelected && pair.Field().HasSelection())
            if (std::optional<std::string> wrong = TakeRestoredSelection(actual, pair.Field()))
                return wrong;
        if (Described(expected) == Described(actual))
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
    {"CutAndPaste",
     u"hello world",
     0,
     {Key(Qt::Key_Right, CtrlShift), Key(Qt::Key_X, Ctrl), Key(Qt::Key_End), Key(Qt::Key_V, Ctrl)}},
    {"PasteOverASelection", u"abc", 0, {ClipboardHolds(u"XY"), Key(Qt::Key_End, Shift), Key(Qt::Key_V, Ctrl)}},
    {"PasteNothingOverASelection", u"abc", 0, {ClipboardHolds(u""), Key(Qt::Key_End, Shift), Key(Qt::Key_V, Ctrl)}},
    {"DoubleClickSelectsAWord", u"one two three", 0, {DoubleClickOn(5), DoubleClickOn(9)}},
    {"TripleClickSelectsAll", u"one two", 0, {TripleClickOn(1)}},
    {"DragSelects", u"hello world", 0, {DragFrom(1, 120), DragFrom(9, -100)}},
    {"ShiftClick", u"hello world", 0, {ClickOn(2), ShiftClickOn(8), ShiftClickOn(8)}},
    {"DeleteWords",
     u"foo.bar baz qux",
     15,
     {Key(Qt::Key_Backspace, Ctrl), Key(Qt::Key_Home), Key(Qt::Key_Delete, Ctrl)}},
    {"DeleteWordsFromASelection", u"foo.bar baz qux", 5, {ShiftRight, ShiftRight, Key(Qt::Key_Backspace, Ctrl)}},
    {"DeleteToTheEndAndTheLine", u"abc def", 2, {Key(Qt::Key_K, Ctrl), Undo, Key(Qt::Key_U, Ctrl)}},
    {"MiddleClickPastesThePrimarySelection",
     u"abc",
     0,
     {Key(Qt::Key_End, Shift), PrimaryHolds(u"XY"), MiddleClickOn(1)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TFieldEventsCase, ::testing::ValuesIn(EventsCases), TestSupport::CaseName);

// What the field itself tells on the last step of each row, all of it in
// order: where it tells more than Qt's line edit, the text taken out and put
// back, each character whole.
struct TToldCase {
    const char* Name;
    const char16_t* Text;
    int Cursor;
    std::vector<TStep> Steps;
    std::vector<std::string> Told;
};

class TFieldToldCase : public TFieldEvents, public ::testing::WithParamInterface<TToldCase> {};

TEST_P(TFieldToldCase, TellsTheTextTakenAndPutBack)
{
    const TToldCase& row = GetParam();
    std::vector<std::string> last;
    const TOutcome outcome =
        RunCase({row.Name, row.Text, row.Cursor, row.Steps}, [&](const TFieldPair& pair, const TStep*) {
            Take(&pair.Oracle());
            last = Described(Take(&pair.Field()));
            return std::optional<std::string>();
        });
    ASSERT_FALSE(outcome.Divergence.has_value()) << *outcome.Divergence;
    EXPECT_EQ(last, row.Told);
}

const TStep Backspace = Key(Qt::Key_Backspace);
const TStep Delete = Key(Qt::Key_Delete);

const TToldCase ToldCases[] = {
    {"BackspaceOverAnEmoji", u"a😀b", 3, {Backspace}, {"remove at 1 \"😀\", caret 1", "caret, caret 1"}},
    {"BackspaceOverAnAccentTakesTheAccent",
     u"ae\u0301",
     3,
     {Backspace},
     {"remove at 2 \"\u0301\", caret 2", "caret, caret 2"}},
    {"DeleteOverAnAccentedLetter", u"ae\u0301b", 1, {Delete}, {"remove at 1 \"e\u0301\", caret 1"}},
    {"DeleteOverAnEmojiWithItsSkinTone", u"a👍🏽b", 1, {Delete}, {"remove at 1 \"👍🏽\", caret 1"}},
    {"UndoTyping", u"", 0, {Type(u"ab"), Undo}, {"remove at 0 \"ab\", caret 0", "caret, caret 0"}},
    {"RedoTyping", u"", 0, {Type(u"ab"), Undo, Redo}, {"insert at 0 \"ab\", caret 2", "caret, caret 2"}},
    {"RedoByCtrlY",
     u"",
     0,
     {Type(u"ab"), Undo, Key(Qt::Key_Y, Ctrl)},
     {"insert at 0 \"ab\", caret 2", "caret, caret 2"}},
    {"UndoTypingOverASelection",
     u"hello",
     2,
     {ShiftRight, ShiftRight, Type(u"x"), Undo},
     {"remove at 2 \"x\", caret 2", "insert at 2 \"ll\", caret 4", "selection 2-4, caret 4"}},
    {"RedoTypingOverASelection",
     u"hello",
     2,
     {ShiftRight, ShiftRight, Type(u"x"), Undo, Redo},
     {"remove at 2 \"ll\", caret 2", "insert at 2 \"x\", caret 3", "caret, caret 3", "selection -1--1, caret 3"}},
    {"UndoBackspaces", u"abc", 3, {Backspace, Backspace, Undo}, {"insert at 1 \"bc\", caret 3", "caret, caret 3"}},
    {"UndoDeletingAnEmoji", u"a😀b", 1, {Delete, Undo}, {"insert at 1 \"😀\", caret 3"}},
    {"UndoDeletingASelection",
     u"hello world",
     6,
     {Key(Qt::Key_End, Shift), Delete, Undo},
     {"insert at 6 \"world\", caret 11", "selection 6-11, caret 11"}},
    {"NothingToUndo", u"abc", 1, {Undo}, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TFieldToldCase, ::testing::ValuesIn(ToldCases), TestSupport::CaseName);

TEST_F(TFieldEvents, RandomSequencesTellAsQtsLineEdit)
{
    const TRandomOutcome run = RunRandomSequences(20260117, SameEvents());
    EXPECT_EQ(run.Differed, 0) << run.Differed << " of " << TRandomSequences::Sequences
                               << " sequences told otherwise than Qt's line edit; the first:\n"
                               << run.FirstDiffered;
}

} // namespace
