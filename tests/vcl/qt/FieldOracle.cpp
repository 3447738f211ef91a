/*
 * Builds the steps of a test sequence and plays them on a pair of fields, stopping at the first
 * step after which the two disagree. A step is built ahead of time as a name plus closures, and
 * nothing reaches a widget until the runner calls them. The table, single-case and random runs all
 * go through the RunSequence that takes a callback, which sets the clipboards, works out the mouse
 * position, sends the events and then compares. Both fields share the one system clipboard, so
 * Restore and Current swap its contents in and out around each field's turn.
 */
#include "tests/vcl/qt/FieldOracle.h"

#include <QMouseEvent>

#include <sstream>

namespace FieldOracle {

namespace {

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

std::string KeyName(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Written in Qt's portable form, so names don't change with the locale: Key_Left with Shift
    // reads "Shift+Left".
    return QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
}

QString ToQString(std::u16string_view text)
{
    // Copies the characters, with the length given, so the view needs no terminator and may go
    // away afterwards.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QPoint At(const QWidget& field, int x) { return {x, field.height() / 2}; }

void DoubleClickEvents(QWidget& field, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // As a window system delivers a double-click: the second press comes
    // with a double-click event after it.
    QTest::mousePress(&field, Qt::LeftButton, modifiers, At(field, x));
    QTest::mouseRelease(&field, Qt::LeftButton, modifiers, At(field, x));
    QTest::mousePress(&field, Qt::LeftButton, modifiers, At(field, x));
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, At(field, x), field.mapToGlobal(At(field, x)), Qt::LeftButton,
                            Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&field, &doubleClick);
    QTest::mouseRelease(&field, Qt::LeftButton, modifiers, At(field, x));
}

std::string WhereName(const char* what, int value) { return std::string(what) + " " + std::to_string(value); }

std::string Listed(const std::vector<std::string>& done)
{
    std::string list;
    for (const std::string& step : done)
        list += (list.empty() ? "" : ", ") + step;
    return list;
}

} // namespace

std::string Describe(const TFieldState& state)
{
    QString marked = state.Text;
    // The closing bracket goes in first, because inserting the opening one would shift its offset:
    // "abcd" selected from 1 to 3 becomes "abc]d", then "a[bc]d". With nothing selected there are
    // no brackets.
    if (state.SelectionEnd > state.SelectionStart) {
        marked.insert(state.SelectionEnd, u']');
        marked.insert(state.SelectionStart, u'[');
    }
    std::ostringstream out;
    out << '"' << marked.toStdString() << "\" caret " << state.Cursor << ", clipboard \""
        << state.Clipboard.toStdString() << "\", primary \"" << state.Primary.toStdString() << '"';
    return out.str();
}

void Restore(const TClipboards& clipboards)
{
    Clipboard().setText(clipboards.Clipboard);
    if (Clipboard().supportsSelection())
        Clipboard().setText(clipboards.Primary, QClipboard::Selection);
}

TClipboards Current()
{
    TClipboards clipboards{Clipboard().text(), QString()};
    // On a platform without a primary selection, Primary stays empty for both fields alike, so
    // comparing it still holds.
    if (Clipboard().supportsSelection())
        clipboards.Primary = Clipboard().text(QClipboard::Selection);
    return clipboards;
}

bool OutOfItsText(const QLineEdit& edit)
{
    // A caret equal to the size is valid, standing after the last character. selectionStart() is
    // also -1 when nothing is selected, hence the test for a selection first.
    return edit.cursorPosition() > edit.text().size() || (edit.hasSelectedText() && edit.selectionStart() < 0);
}

TStep Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return {KeyName(key, modifiers),
            nullptr,
            [=](QWidget& field, int) { QTest::keyClick(&field, key, modifiers); },
            std::nullopt,
            std::nullopt,
            QKeyCombination(modifiers, key)};
}

TStep Type(std::u16string_view typed)
{
    const QString text = ToQString(typed);
    // The closure keeps its own copy of the text, since it runs long after the view passed in may
    // have ended.
    return {"type \"" + text.toStdString() + '"', nullptr,
            [=](QWidget& field, int) {
                // Null for our field, so only the oracle stops early. The two may then have
                // received different numbers of keys, which is why RunSequence ends there without
                // comparing them.
                const auto* oracle = qobject_cast<const QLineEdit*>(&field);
                for (qsizetype i = 0; i < text.size() && !(oracle && OutOfItsText(*oracle)); ++i) {
                    // A surrogate pair goes as one key: in "a😀" the emoji starts at 1, takes two
                    // units, and the loop moves on to 3. A high surrogate at the very end goes
                    // alone.
                    const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                    const QString unit = text.mid(i, units);
                    i += units - 1;
                    const char16_t c = unit.front().unicode();
                    Qt::Key key = Qt::Key_unknown;
                    // Qt's key codes for printable ASCII are the uppercase character codes, so 'a'
                    // is sent as Key_A while the event's text stays "a". Anything outside ASCII
                    // keeps Key_unknown and is carried by its text alone.
                    if (unit.size() == 1 && c > 0x20 && c < 0x7f)
                        key = static_cast<Qt::Key>(QChar(c).toUpper().unicode());
                    else if (c == u' ')
                        key = Qt::Key_Space;
                    QTest::sendKeyEvent(QTest::Press, &field, key, unit, Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, &field, key, unit, Qt::NoModifier);
                }
            },
            std::nullopt, std::nullopt};
}

TWhere Pixel(int x)
{
    return [x](const TFieldPair&) { return x; };
}
TWhere OnCharacter(int index)
{
    // Measured when the step runs, so the index counts in the text as earlier steps have left it.
    return [index](const TFieldPair& pair) { return pair.CharacterMiddle(index); };
}
TStep Click(TWhere where, const std::string& name, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return {name, std::move(where),
            [=](QWidget& field, int x) { QTest::mouseClick(&field, button, modifiers, At(field, x)); }, std::nullopt,
            std::nullopt};
}
TStep ClickOn(int index) { return Click(OnCharacter(index), WhereName("click on character", index)); }
TStep ShiftClickOn(int index)
{
    return Click(OnCharacter(index), WhereName("Shift+click on character", index), Qt::LeftButton, Qt::ShiftModifier);
}
TStep MiddleClickOn(int index)
{
    return Click(OnCharacter(index), WhereName("middle-click on character", index), Qt::MiddleButton);
}
TStep DoubleClick(TWhere where, const std::string& name)
{
    return {name, std::move(where), [](QWidget& field, int x) { DoubleClickEvents(field, x); }, std::nullopt,
            std::nullopt};
}
TStep DoubleClickOn(int index)
{
    return DoubleClick(OnCharacter(index), WhereName("double-click on character", index));
}
TStep TripleClick(TWhere where, const std::string& name)
{
    return {name, std::move(where),
            [](QWidget& field, int x) {
                // The further click makes a triple-click only if it comes within the double-click
                // interval, which TQuickClicks lengthens for the tests that use it.
                DoubleClickEvents(field, x);
                QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, At(field, x));
            },
            std::nullopt, std::nullopt};
}
TStep TripleClickOn(int index)
{
    return TripleClick(OnCharacter(index), WhereName("triple-click on character", index));
}
// Pressed at one x, let go at another, the second given from the first.
TStep Drag(TWhere where, int by, const std::string& name)
{
    return {name, std::move(where),
            [by](QWidget& field, int x) {
                QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, At(field, x));
                // Halfway first, then the end: from 100 by -40 the pointer passes 80 and stops at
                // 60. Nothing clamps the end, so a drag may finish outside the field.
                QTest::mouseMove(&field, At(field, (x + x + by) / 2));
                QTest::mouseMove(&field, At(field, x + by));
                QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, At(field, x + by));
            },
            std::nullopt, std::nullopt};
}
TStep DragFrom(int index, int by)
{
    return Drag(OnCharacter(index), by, WhereName("drag from character", index) + " by " + std::to_string(by));
}
TStep ClipboardHolds(std::u16string_view held)
{
    const QString text = ToQString(held);
    // Without events the step only changes what SetClipboards stores. An empty text is still a
    // value and empties the clipboard, whereas nullopt leaves the primary selection as it was.
    return {"clipboard holds \"" + text.toStdString() + '"', nullptr, nullptr, text, std::nullopt};
}
TStep PrimaryHolds(std::u16string_view held)
{
    const QString text = ToQString(held);
    return {"primary selection holds \"" + text.toStdString() + '"', nullptr, nullptr, std::nullopt, text};
}

TOutcome RunSequence(const QString& text, int cursor, const TNextStep& next, const TCheck& check)
{
    // A new pair for each sequence, so no undo history or clipboard text carries over from the one
    // before.
    TFieldPair pair;
    if (!pair.Ready())
        return {"the windows did not come up", false};
    pair.SetText(text, cursor);
    std::vector<std::string> done{"from \"" + text.toStdString() + "\" caret " + std::to_string(cursor)};
    const TStep* last = nullptr;
    // Captures by reference, so each call sees the steps done so far and the latest `last`. The
    // check runs only once the states agree.
    const auto differs = [&]() -> std::optional<std::string> {
        const TFieldState expected = pair.OracleState();
        const TFieldState actual = pair.FieldState();
        if (expected != actual)
            return "after " + Listed(done) + "\n  Qt's line edit: " + Describe(expected) +
                   "\n  the field:      " + Describe(actual);
        if (const std::optional<std::string> other = check ? check(pair, last) : std::nullopt)
            return "after " + Listed(done) + "\n" + *other;
        return std::nullopt;
    };
    if (auto divergence = differs())
        return {divergence, false};
    // The step lives for one turn of the loop and `last` points into it, so a check must not keep
    // the pointer.
    while (const std::optional<TStep> drawn = next(pair)) {
        const TStep& step = *drawn;
        done.push_back(step.Name);
        last = &step;
        pair.SetClipboards(step.Clipboard, step.Primary);
        if (step.Events) {
            // Fixed before Send, because the oracle gets its events first and a position measured
            // after that could differ for the field.
            const int x = step.Where ? step.Where(pair) : 0;
            pair.Send([&](QWidget& field) { step.Events(field, x); });
        }
        // Has to come before the comparison: from here on a difference would say nothing about the
        // field.
        if (pair.OracleOutOfItsText())
            return {std::nullopt, true};
        if (auto divergence = differs())
            return {divergence, false};
    }
    return {};
}

TOutcome RunSequence(const QString& text, int cursor, const std::vector<TStep>& steps, const TCheck& check)
{
    std::size_t i = 0;
    return RunSequence(
        text, cursor,
        [&](const TFieldPair&) -> std::optional<TStep> {
            return i < steps.size() ? std::optional<TStep>(steps[i++]) : std::nullopt;
        },
        check);
}

TOutcome RunCase(const TCase& row, const TCheck& check)
{
    // Reads up to the terminating null, so a row's text can't contain one.
    return RunSequence(QString::fromUtf16(row.Text), row.Cursor, row.Steps, check);
}

TRandomOutcome RunRandomSequences(unsigned seed, const TCheck& check)
{
    // One generator serves the whole run, and its draws depend on the fields' state and on where
    // each sequence ended. A changed word, key or step therefore alters everything drawn after it,
    // and a sequence can't be replayed alone from the seed.
    TRandomSequences random(seed);
    TRandomOutcome run;
    for (int sequence = 0; sequence < TRandomSequences::Sequences; ++sequence) {
        const QString text = random.Text();
        const int cursor = random.Cursor(text);
        int drawn = 0;
        const TOutcome outcome = RunSequence(
            text, cursor,
            [&](const TFieldPair& pair) -> std::optional<TStep> {
                // The count goes up after the test, so calls 0 to 19 draw a step and the next one
                // ends the sequence.
                if (drawn++ == TRandomSequences::StepsEach)
                    return std::nullopt;
                return random.Step(pair);
            },
            check);
        if (outcome.OracleLeftItsText)
            ++run.IntoQtsFault;
        if (outcome.Divergence) {
            // Tested before the increment, so the first three are described and later ones only
            // counted.
            if (run.Differed < 3)
                run.FirstDiffered += "sequence " + std::to_string(sequence) + ": " + *outcome.Divergence + "\n";
            ++run.Differed;
        }
    }
    return run;
}

} // namespace FieldOracle
