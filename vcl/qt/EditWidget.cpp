/*
 * Draws and edits one line of text, laying out only the stretch in view. Keys, mouse, clipboard
 * and input method all come down to changes of Text_, Cursor_ and Anchor_, which count UTF-16
 * units. A new edit records a step in History_, changes Text_, places the caret and then calls
 * TextChanged; a mere caret move goes through SetSelection. Both then bring the caret into view,
 * which may move ViewStart_. Shown builds the layout on demand and keeps it until Relayout drops
 * it, and painting and hit-testing read that same layout. Text being composed stays in Preedit_
 * until it is committed.
 */
#include "EditWidget.h"

#include "EditAccessible.h"
#include "TextBoundaries.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QGlyphRun>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace Vcl {

namespace {

// Room Qt's own line edit leaves between its frame and its text.
constexpr int HorizontalMargin = 2;
// Counts in the size hints only; TextOrigin centres the line in whatever height there is.
constexpr int VerticalMargin = 1;

// Qt's layouts and accessibility events take int positions; a larger value is held at the limit
// rather than wrapped round.
int ToInt(qsizetype value) { return static_cast<int>(std::clamp<qsizetype>(value, INT_MIN, INT_MAX)); }

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

bool ClipboardHasSelection()
{
    const QClipboard* clipboard = Clipboard();
    return clipboard && clipboard->supportsSelection();
}

// The keys that move the caret, and with Shift select as they move.
enum class TMotion { NextCharacter, PreviousCharacter, NextWord, PreviousWord, Start, End };

// Select says whether the anchor stays where it is, so that the move selects, or follows the
// caret.
struct TMotionKey {
    QKeySequence::StandardKey Key;
    TMotion Motion;
    bool Select;
};

// Line, block and document keys share Start and End because the field has a single line. The first
// row that matches wins. The event method reads this table too, so a row added here is also
// claimed from the shortcuts.
constexpr std::array<TMotionKey, 20> MotionKeys{{
    {QKeySequence::MoveToNextChar, TMotion::NextCharacter, false},
    {QKeySequence::SelectNextChar, TMotion::NextCharacter, true},
    {QKeySequence::MoveToPreviousChar, TMotion::PreviousCharacter, false},
    {QKeySequence::SelectPreviousChar, TMotion::PreviousCharacter, true},
    {QKeySequence::MoveToNextWord, TMotion::NextWord, false},
    {QKeySequence::SelectNextWord, TMotion::NextWord, true},
    {QKeySequence::MoveToPreviousWord, TMotion::PreviousWord, false},
    {QKeySequence::SelectPreviousWord, TMotion::PreviousWord, true},
    {QKeySequence::MoveToStartOfLine, TMotion::Start, false},
    {QKeySequence::SelectStartOfLine, TMotion::Start, true},
    {QKeySequence::MoveToStartOfBlock, TMotion::Start, false},
    {QKeySequence::SelectStartOfBlock, TMotion::Start, true},
    {QKeySequence::MoveToStartOfDocument, TMotion::Start, false},
    {QKeySequence::SelectStartOfDocument, TMotion::Start, true},
    {QKeySequence::MoveToEndOfLine, TMotion::End, false},
    {QKeySequence::SelectEndOfLine, TMotion::End, true},
    {QKeySequence::MoveToEndOfBlock, TMotion::End, false},
    {QKeySequence::SelectEndOfBlock, TMotion::End, true},
    {QKeySequence::MoveToEndOfDocument, TMotion::End, false},
    {QKeySequence::SelectEndOfDocument, TMotion::End, true},
}};

enum class TCommand { SelectAll, Copy, Cut, Paste, Undo, Redo, Delete, DeleteEndOfWord, DeleteStartOfWord };

struct TCommandKey {
    QKeySequence::StandardKey Key;
    TCommand Command;
};

// A new command needs a row here, which claims its keys, and a case in HandleKey, which carries it
// out.
constexpr std::array<TCommandKey, 9> CommandKeys{{
    {QKeySequence::SelectAll, TCommand::SelectAll},
    {QKeySequence::Copy, TCommand::Copy},
    {QKeySequence::Cut, TCommand::Cut},
    {QKeySequence::Paste, TCommand::Paste},
    {QKeySequence::Undo, TCommand::Undo},
    {QKeySequence::Redo, TCommand::Redo},
    {QKeySequence::Delete, TCommand::Delete},
    {QKeySequence::DeleteEndOfWord, TCommand::DeleteEndOfWord},
    {QKeySequence::DeleteStartOfWord, TCommand::DeleteStartOfWord},
}};

// Shift is let through, so Shift+Backspace deletes like Backspace. With Ctrl or Alt held the key
// counts only if one of the tables matches it.
bool IsBackspace(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backspace &&
           (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Text a key types: printable characters, formatting marks and private-use
// characters, but nothing typed with Ctrl alone (that is a shortcut), as
// Qt's own fields take it.
bool TypesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Tested before the modifiers, so that a formatting mark is taken even when Ctrl is held.
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Compared for equality, not as a bit test: Ctrl together with Alt passes, since that is how
    // AltGr arrives on Windows.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    // A character beyond the first 65536 comes as two units, and neither half is printable by
    // itself.
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Controls and line breaks show as spaces, one for one, so that positions in
// what is shown are positions in the text and the field stays one line. A
// tab too: its width would depend on where the shown stretch begins.
QString Displayed(QStringView text)
{
    QString shown = text.toString();
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            c = u' ';
    return shown;
}

// The labels are looked up in Qt's own QLineEdit translations. The tab puts the shortcut in the
// menu's right-hand column; UnknownKey gives no shortcut and so no tab.
QString MenuText(const char* text, QKeySequence::StandardKey key)
{
    QString label = QCoreApplication::translate("QLineEdit", text);
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!shortcut.isEmpty())
        label += u'\t' + shortcut;
    return label;
}

} // namespace

TEditWidget::TEditWidget(QWidget* parent) : QWidget(parent)
{
    InstallEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, and nothing could be
    // composed in it.
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

TEditWidget::~TEditWidget() = default;

// Replaces the whole text from the program's side: the caret goes to the start, and the change
// cannot be undone.
void TEditWidget::SetText(const QString& text)
{
    if (!Preedit_.isEmpty()) {
        Preedit_.clear();
        PreeditFormats_.clear();
        // The input method serves the focused widget, so only with the focus is the composition
        // there this field's to drop.
        if (hasFocus())
            QGuiApplication::inputMethod()->reset();
    }
    const QString old = std::exchange(Text_, text);
    Cursor_ = Anchor_ = 0;
    ViewStart_ = 0;
    // Recorded steps hold positions in the old text and would damage the new one if undone.
    History_.Clear();
    TextChanged(0, old, Text_);
}

QString TEditWidget::SelectedText() const
{
    return Text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

// Takes any two numbers: for a text of five plain letters, -3 and 100 become 0 and 5. The anchor
// may lie after the caret, and SelectionStart and SelectionEnd put them in order.
void TEditWidget::SetSelection(qsizetype anchor, qsizetype cursor)
{
    Anchor_ = AlignToCharacter(Text_, std::clamp<qsizetype>(anchor, 0, Text_.size()));
    Cursor_ = AlignToCharacter(Text_, std::clamp<qsizetype>(cursor, 0, Text_.size()));
    History_.Separate();
    SelectionChanged();
}

void TEditWidget::Insert(const QString& text)
{
    Replace(SelectionStart(), SelectionEnd() - SelectionStart(), text);
}

// The way for edits other than typing and input method commits: pasting, deleting and inserting
// from code. It leaves the caret behind the new text with nothing selected.
void TEditWidget::Replace(qsizetype start, qsizetype length, const QString& text)
{
    start = AlignToCharacter(Text_, std::clamp<qsizetype>(start, 0, Text_.size()));
    // Measured from the start as just corrected: start 2 and length 10 in a text of five letters
    // give length 3.
    length = AlignToCharacter(Text_, std::clamp<qsizetype>(start + length, start, Text_.size())) - start;
    // Delete at the end of the text and Backspace by word at its start arrive here with nothing to
    // do; they must not leave an empty step to undo.
    if (length == 0 && text.isEmpty())
        return;
    History_.Separate();
    // Built before Text_, Anchor_ and Cursor_ change, as Undo puts back exactly what is stored
    // here.
    TEditStep step{start, Text_.mid(start, length), text, Anchor_, Cursor_};
    // Copied out because the step is moved into the history before TextChanged needs the removed
    // text.
    const QString removed = step.Removed;
    History_.Record(std::move(step), false);
    History_.Separate();
    if (start == 0 && length == Text_.size())
        Text_ = text;   // shares the pasted text rather than copying it
    else
        Text_.replace(start, length, text);
    Cursor_ = Anchor_ = start + text.size();
    TextChanged(start, removed, text);
}

void TEditWidget::Cut()
{
    if (!HasSelection())
        return;
    Copy();
    DeleteSelection();
}

// Without a selection the clipboard keeps what it holds.
void TEditWidget::Copy(QClipboard::Mode mode) const
{
    if (HasSelection() && Clipboard())
        Clipboard()->setText(SelectedText(), mode);
}

void TEditWidget::Paste(QClipboard::Mode mode)
{
    if (!Clipboard())
        return;
    const QString pasted = Clipboard()->text(mode);
    // Empty clipboard text still replaces a selection, which is thereby deleted.
    if (!pasted.isEmpty() || HasSelection())
        Insert(pasted);
}

void TEditWidget::Undo()
{
    const TEditStep* step = History_.Undo();
    if (!step)
        return;
    // The reverse of the recorded edit: if "b" was typed over "a" at 3, the one unit at 3 becomes
    // "a" again. The positions fit only because each edit of Text_ here is recorded, and SetText
    // clears the history.
    Text_.replace(step->Start, step->Inserted.size(), step->Removed);
    Anchor_ = std::clamp<qsizetype>(step->AnchorBefore, 0, Text_.size());
    Cursor_ = std::clamp<qsizetype>(step->CursorBefore, 0, Text_.size());
    TextChanged(step->Start, step->Inserted, step->Removed);
}

void TEditWidget::Redo()
{
    const TEditStep* step = History_.Redo();
    if (!step)
        return;
    Text_.replace(step->Start, step->Removed.size(), step->Inserted);
    // Redo leaves the caret behind the inserted text, as the edit itself did, and does not bring
    // the old selection back.
    Cursor_ = Anchor_ = step->Start + step->Inserted.size();
    TextChanged(step->Start, step->Removed, step->Inserted);
}

// Called after Text_, Cursor_ and Anchor_ have their new values. It repairs the view first and
// then reports the change to accessibility, where start, removed and inserted describe what
// happened; Undo passes the step's two texts the other way round.
void TEditWidget::TextChanged(qsizetype start, const QString& removed, const QString& inserted)
{
    // Comes before anything that lays out text: Shown slices Text_ from ViewStart_, which must not
    // lie past the end of a text that got shorter.
    ViewStart_ = std::min(ViewStart_, Text_.size());
    Relayout();
    ShowCaret();
    RestartBlink();
    update();
    // With no assistive program listening, building the events would be wasted work.
    if (!QAccessible::isActive())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, ToInt(start), inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, ToInt(start), removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, ToInt(start), removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
    // Sent after the text event, as the caret position refers to the changed text.
    QAccessibleTextCursorEvent cursor(this, ToInt(Cursor_));
    QAccessible::updateAccessibility(&cursor);
}

// No Relayout here: the selection is only a colour laid over the layout when it is painted, and
// ShowCaret drops the layout itself if the view moves.
void TEditWidget::SelectionChanged()
{
    ShowCaret();
    RestartBlink();
    update();
    if (!QAccessible::isActive())
        return;
    if (HasSelection()) {
        QAccessibleTextSelectionEvent event(this, ToInt(SelectionStart()), ToInt(SelectionEnd()));
        event.setCursorPosition(ToInt(Cursor_));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(this, ToInt(Cursor_));
        QAccessible::updateAccessibility(&event);
    }
}

// On X11 what is selected is offered to middle-click pastes elsewhere.
void TEditWidget::CopyToSelection() const
{
    if (HasSelection() && ClipboardHasSelection())
        Copy(QClipboard::Selection);
}

// Moves made by the user come through here, so that what they select is offered to middle-click
// pastes. SetSelection alone does not offer it.
void TEditWidget::MoveCursor(qsizetype position, bool select)
{
    SetSelection(select ? Anchor_ : position, position);
    if (select)
        CopyToSelection();
}

// Returns whether the key was the field's. Motions are tried first, then commands, Backspace and
// typed text; a matched key counts as used even if it changed nothing, such as Left at the start,
// so it does not travel on to the window.
bool TEditWidget::HandleKey(const QKeyEvent& event)
{
    for (const TMotionKey& key : MotionKeys) {
        if (!event.matches(key.Key))
            continue;
        qsizetype target = Cursor_;
        switch (key.Motion) {
        case TMotion::NextCharacter:
            // With a selection a plain arrow goes to its edge instead of one step from the caret:
            // with 2 to 5 selected, Right goes to 5 and Left to 2, wherever the caret stands.
            target = HasSelection() && !key.Select ? SelectionEnd() : NextCaretPosition(Text_, Cursor_);
            break;
        case TMotion::PreviousCharacter:
            target = HasSelection() && !key.Select ? SelectionStart() : PreviousCaretPosition(Text_, Cursor_);
            break;
        case TMotion::NextWord: target = NextWordStart(Text_, Cursor_); break;
        case TMotion::PreviousWord: target = PreviousWordStart(Text_, Cursor_); break;
        case TMotion::Start: target = 0; break;
        case TMotion::End: target = Text_.size(); break;
        }
        MoveCursor(target, key.Select);
        return true;
    }
    for (const TCommandKey& key : CommandKeys) {
        if (!event.matches(key.Key))
            continue;
        switch (key.Command) {
        // Selecting all leaves the view to SelectAll; the copy is made here because this is the
        // user's own selection.
        case TCommand::SelectAll:
            SelectAll();
            CopyToSelection();
            break;
        case TCommand::Copy: Copy(); break;
        case TCommand::Cut: Cut(); break;
        case TCommand::Paste: Paste(); break;
        case TCommand::Undo: Undo(); break;
        case TCommand::Redo: Redo(); break;
        case TCommand::Delete:
            if (HasSelection())
                DeleteSelection();
            else
                Replace(Cursor_, NextCaretPosition(Text_, Cursor_) - Cursor_, QString());
            break;
        case TCommand::DeleteEndOfWord:
            if (HasSelection())
                DeleteSelection();
            else
                Replace(Cursor_, NextWordStart(Text_, Cursor_) - Cursor_, QString());
            break;
        case TCommand::DeleteStartOfWord:
            if (HasSelection()) {
                DeleteSelection();
            } else {
                // The start is kept in a variable as it is both where the deletion begins and what
                // its length is measured from.
                const qsizetype start = PreviousWordStart(Text_, Cursor_);
                Replace(start, Cursor_ - start, QString());
            }
            break;
        }
        return true;
    }
    if (IsBackspace(event)) {
        if (HasSelection()) {
            DeleteSelection();
        } else if (Cursor_ > 0) {
            // One character goes, not the whole cluster: a mark typed last is
            // taken back alone.
            qsizetype start = Cursor_ - 1;
            // For an emoji of two units before the caret at 2, start goes from 1 to 0 and both
            // halves are removed.
            if (start > 0 && Text_.at(start).isLowSurrogate() && Text_.at(start - 1).isHighSurrogate())
                --start;
            Replace(start, Cursor_ - start, QString());
        }
        return true;
    }
    if (TypesText(event)) {
        const qsizetype start = SelectionStart();
        const qsizetype length = SelectionEnd() - start;
        // Not done through Replace: typing is recorded with true and without the calls to
        // Separate, so the history can tell it from other edits.
        TEditStep step{start, Text_.mid(start, length), event.text(), Anchor_, Cursor_};
        const QString removed = step.Removed;
        History_.Record(std::move(step), true);
        Text_.replace(start, length, event.text());
        Cursor_ = Anchor_ = start + event.text().size();
        TextChanged(start, removed, event.text());
        return true;
    }
    return false;
}

bool TEditWidget::event(QEvent* event)
{
    // Keys the field edits with are the field's, not some shortcut's.
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt asks this before it runs a shortcut. Accepting the event has the key delivered to
        // keyPressEvent instead, so these tests must name the same keys as HandleKey.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const auto matches = [&](const auto& table) {
            return std::any_of(table.begin(), table.end(), [&](const auto& k) { return key.matches(k.Key); });
        };
        if (matches(MotionKeys) || matches(CommandKeys) || IsBackspace(key) || TypesText(key)) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TEditWidget::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);   // Return and the rest go on to the window
}

void TEditWidget::mousePressEvent(QMouseEvent* event)
{
    // Committed before the position is worked out, because the commit changes the text and its
    // layout and would leave an earlier position stale.
    if (!Preedit_.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const qsizetype position = PositionAt(event->position().x());
    if (event->button() == Qt::LeftButton) {
        // Qt reports the third click as an ordinary press. It counts as a triple click while the
        // timer from the double click runs and the pointer has hardly moved.
        if (TripleClickTimer_.isActive() &&
            (event->position().toPoint() - TripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
            TripleClickTimer_.stop();
            SelectAll();
            CopyToSelection();
            // Selecting_ is still off from the double click, so moving the mouse now does not
            // shrink the selection.
            return;
        }
        Selecting_ = true;
        // With Shift the anchor stays, and the selection stretches from it to the click.
        MoveCursor(position, event->modifiers().testFlag(Qt::ShiftModifier));
    } else if (event->button() == Qt::MiddleButton && ClipboardHasSelection()) {
        // The caret is placed first, so the paste goes in where the user clicked and does not
        // overwrite what was selected.
        SetCursorPosition(position);
        Paste(QClipboard::Selection);
    } else {
        QWidget::mousePressEvent(event);
    }
}

void TEditWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!Selecting_ || !event->buttons().testFlag(Qt::LeftButton))
        return;
    // The position may lie outside the field, as Qt keeps sending moves to the pressed widget.
    const qreal x = event->position().x();
    const QRect text = TextRect();
    qsizetype target = PositionAt(x);
    // Past an edge the view moves on a character at a time.
    if (x < text.left())
        target = PreviousCaretPosition(Text_, ViewStart_);
    else if (x > text.right() && target < Text_.size() && target == PositionAt(text.right()))
        target = NextCaretPosition(Text_, target);
    // Moving the caret out of view makes ShowCaret scroll, so the next move event finds a new
    // character at the edge and the selection goes on growing.
    MoveCursor(target, true);
}

void TEditWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && Selecting_) {
        Selecting_ = false;
        CopyToSelection();
    }
}

void TEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The caret ends up behind the word, so a later Shift+click stretches the selection from the
    // word's start.
    const auto [first, last] = WordAround(Text_, PositionAt(event->position().x()));
    SetSelection(first, last);
    CopyToSelection();
    // The button is still down; with Selecting_ on, the slightest movement would replace the word
    // by a selection up to the pointer.
    Selecting_ = false;
    TripleClickPoint_ = event->position().toPoint();
    TripleClickTimer_.start(QApplication::doubleClickInterval(), this);
}

void TEditWidget::focusInEvent(QFocusEvent* event)
{
    // Tabbed into, a field offers its whole text to be typed over.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && !HasSelection())
        SelectAll();
    // Has the caret blink from its visible phase; RestartBlink looks at hasFocus, so the timer
    // runs only with the focus.
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void TEditWidget::focusOutEvent(QFocusEvent* event)
{
    // Otherwise the composed text would stay on show in a field the input method no longer serves.
    if (!Preedit_.isEmpty())
        QGuiApplication::inputMethod()->commit();
    // The selection outlives a switch to another window and the opening of a popup, such as the
    // field's own menu, whose Cut and Copy work on it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
        HasSelection())
        SetCursorPosition(Cursor_);
    BlinkTimer_.stop();
    update();
    QWidget::focusOutEvent(event);
}

void TEditWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // What is enabled is decided once, as the menu opens; exec then holds this method until the
    // menu closes.
    const auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled, auto action) {
        QAction* item = menu.addAction(MenuText(text, key));
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, this, action);
    };
    add("&Undo", QKeySequence::Undo, CanUndo(), [this] { Undo(); });
    add("&Redo", QKeySequence::Redo, CanRedo(), [this] { Redo(); });
    menu.addSeparator();
    add("Cu&t", QKeySequence::Cut, HasSelection(), [this] { Cut(); });
    add("&Copy", QKeySequence::Copy, HasSelection(), [this] { Copy(); });
    // Paste is always offered: asking the clipboard's owner whether it has
    // text waits on that program, for 5 s a question when it does not answer.
    add("&Paste", QKeySequence::Paste, true, [this] { Paste(); });
    add("Delete", QKeySequence::UnknownKey, HasSelection(), [this] { DeleteSelection(); });
    menu.addSeparator();
    // Greyed when everything is selected already, and for an empty text, where 0 < 0 is false.
    add("Select All", QKeySequence::SelectAll, SelectionEnd() - SelectionStart() < Text_.size(), [this] {
        SelectAll();
        CopyToSelection();
    });
    menu.exec(event->globalPos());
}

// Handles one step of composing: first the committed text goes into Text_ as an edit that can be
// undone, then the new preedit text and its attributes replace the old ones.
void TEditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    const QString& commit = event->commitString();
    // An event that carries only attributes must leave the selection alone.
    if (!commit.isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0) {
        // What is composed or committed takes the selection's place, or the
        // stretch around the caret the input method names.
        qsizetype start = SelectionStart();
        qsizetype length = SelectionEnd() - start;
        if (event->replacementStart() != 0 || event->replacementLength() > 0) {
            // The replacement is given relative to the caret: with the caret at 5, start -3 and
            // length 3 replace the units from 2 to 5.
            start = std::clamp<qsizetype>(Cursor_ + event->replacementStart(), 0, Text_.size());
            length = std::clamp<qsizetype>(event->replacementLength(), 0, Text_.size() - start);
        }
        // Also true when composing begins over a selection: the commit is empty, but the selection
        // is deleted as its own edit.
        if (length > 0 || !commit.isEmpty()) {
            TEditStep step{start, Text_.mid(start, length), commit, Anchor_, Cursor_};
            const QString removed = step.Removed;
            History_.Record(std::move(step), true);
            Text_.replace(start, length, commit);
            Cursor_ = Anchor_ = start + commit.size();
            TextChanged(start, removed, commit);
        }
    }
    Preedit_ = event->preeditString();
    // The caret stands at the end of the composed text unless a Cursor attribute says otherwise.
    PreeditCursor_ = ToInt(Preedit_.size());
    PreeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            PreeditCursor_ = std::clamp(attribute.start, 0, ToInt(Preedit_.size()));
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                PreeditFormats_.push_back({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && Preedit_.isEmpty()) {
            // The input method counts from the start of the surrounding text it was given. That
            // start depends on Cursor_, so it is fetched before SetSelection moves the caret.
            const qsizetype base = SurroundingStart();
            SetSelection(base + attribute.start, base + attribute.start + attribute.length);
        }
    }
    // Always needed, even without a commit, because the layout contains the preedit text.
    Relayout();
    ShowCaret();
    update();
}

QVariant TEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Relative answers count from here and must agree with the text given for ImSurroundingText:
    // with start 300 and the caret at 1300, ImCursorPosition is 1000, while ImAbsolutePosition
    // stays 1300.
    const qsizetype start = SurroundingStart();
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    case Qt::ImCursorRectangle: return CursorRect();
    case Qt::ImAnchorRectangle: {
        // An anchor outside the shown stretch has no rectangle, so the caret's is given instead.
        const QRect anchor = CharacterRect(Anchor_);
        return anchor.isValid() ? anchor : CursorRect();
    }
    case Qt::ImFont: return font();
    case Qt::ImAbsolutePosition: return QVariant::fromValue<qlonglong>(Cursor_);
    case Qt::ImCursorPosition: return ToInt(Cursor_ - start);
    // The anchor may lie far outside the stretch that was handed over, and is then reported at its
    // nearer end.
    case Qt::ImAnchorPosition: return ToInt(std::clamp(Anchor_, start, SurroundingEnd()) - start);
    // An input method is told of a stretch around the caret only: it would
    // be sent the whole text again at every caret move.
    case Qt::ImSurroundingText: return Text_.mid(start, SurroundingEnd() - start);
    case Qt::ImTextBeforeCursor: return Text_.mid(start, Cursor_ - start);
    case Qt::ImTextAfterCursor: return Text_.mid(Cursor_, SurroundingEnd() - Cursor_);
    case Qt::ImCurrentSelection: {
        const qsizetype first = std::max(SelectionStart(), start);
        const qsizetype last = std::min(SelectionEnd(), SurroundingEnd());
        return last > first ? Text_.mid(first, last - first) : QString();
    }
    // An invalid value stands for no limit.
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImReadOnly: return false;
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    default: return QWidget::inputMethodQuery(query);
    }
}

// Aligned so that the stretch does not begin inside a character.
qsizetype TEditWidget::SurroundingStart() const
{
    return AlignToCharacter(Text_, std::max<qsizetype>(0, Cursor_ - MostSurroundingCharacters));
}

qsizetype TEditWidget::SurroundingEnd() const
{
    return AlignToCharacter(Text_, std::min(Text_.size(), Cursor_ + MostSurroundingCharacters));
}

void TEditWidget::changeEvent(QEvent* event)
{
    // Font, style and direction change the measurements, so the text is laid out again. Palette
    // and enabled state only change colours, which paintEvent looks up each time.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        Relayout();
        ShowCaret();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TEditWidget::resizeEvent(QResizeEvent* event)
{
    // The stretch was chosen for the old width; a wider field may need more text than was laid
    // out.
    Relayout();
    ShowCaret();
    QWidget::resizeEvent(event);
}

void TEditWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == BlinkTimer_.timerId()) {
        CaretOn_ = !CaretOn_;
        // One pixel more on each side, as the caret's position was rounded down to whole pixels.
        update(CursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == TripleClickTimer_.timerId()) {
        TripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TEditWidget::RestartBlink()
{
    // Shown at once, so the caret does not vanish while the user types or moves it.
    CaretOn_ = true;
    // This is the time for a whole blink, on and off, so the timer toggles at half of it: 1000 ms
    // gives 500 ms. At 0 or less the caret stays on steadily.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        BlinkTimer_.start(flash / 2, this);
    else
        BlinkTimer_.stop();
}

// -- what is shown --------------------------------------------------------

void TEditWidget::InitFrameOption(QStyleOptionFrame& option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

// The style decides what its frame leaves for the text, and the margins come off that. ViewWidth,
// TextOrigin and the clip in paintEvent all start from this rectangle.
QRect TEditWidget::TextRect() const
{
    QStyleOptionFrame panel;
    InitFrameOption(panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

QPointF TEditWidget::TextOrigin() const
{
    const QRect text = TextRect();
    const int height = fontMetrics().height();
    // Centres the line, with an odd pixel going above it: 21 pixels of room and a height of 16
    // give an offset of 3.
    return QPointF(text.left(), text.top() + (text.height() - height + 1) / 2);
}

int TEditWidget::CaretWidth() const
{
    return std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

// The caret stands inside the field even at the end of the text.
qreal TEditWidget::ViewWidth() const { return std::max(0, TextRect().width() - CaretWidth()); }

// About twice what the average width suggests, plus 16: a width of 200 at 8 a character gives 25 *
// 2 + 16 = 66. The upper bound keeps one layout small however long the text is.
qsizetype TEditWidget::CharactersForWidth(qreal width) const
{
    const int average = std::max(1, fontMetrics().averageCharWidth());
    return std::clamp<qsizetype>(static_cast<qsizetype>(width / average) * 2 + 16, 16, MostShownCharacters);
}

// Lays out Text_ from start as a single line; start and length must lie within the text. Positions
// in the result count from start.
std::unique_ptr<QTextLayout> TEditWidget::LayOut(qsizetype start, qsizetype length, bool withPreedit) const
{
    auto layout = std::make_unique<QTextLayout>(Displayed(QStringView(Text_).sliced(start, length)), font());
    QTextOption option;
    // Left to right whatever the text begins with: a digits field that starts
    // with a Hebrew letter keeps its digits where they were typed.
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    // Without this, spaces at the end would not count in the measured width, and the view would
    // not follow them as they are typed.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // The composed text is shown at the caret, so a stretch without the caret goes without it.
    if (withPreedit && !Preedit_.isEmpty() && Cursor_ >= start && Cursor_ <= start + length) {
        const int at = ToInt(Cursor_ - start);
        layout->setPreeditArea(at, Preedit_);
        QList<QTextLayout::FormatRange> formats = PreeditFormats_;
        // The input method counts its formats from the start of the composed text, the layout from
        // the start of the stretch.
        for (QTextLayout::FormatRange& range : formats)
            range.start += at;
        layout->setFormats(formats);
    }
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

// From the view's start, as many characters as fill the field, found by
// doubling a first guess from the font's average width.
const TEditWidget::TShown& TEditWidget::Shown() const
{
    // The reference stays good until Relayout; callers that move the view must ask again.
    if (ShownValid_)
        return Shown_;
    const qreal width = ViewWidth();
    const qsizetype available = Text_.size() - ViewStart_;
    for (qsizetype want = CharactersForWidth(width);; want *= 2) {
        qsizetype length = std::min(available, std::min(want, MostShownCharacters));
        // The end is aligned, not the length, since only positions in Text_ can be checked against
        // characters.
        length = AlignToCharacter(Text_, ViewStart_ + length) - ViewStart_;
        if (length == 0 && available > 0)
            length = std::min<qsizetype>(available, 2);
        Shown_.Start = ViewStart_;
        Shown_.Length = length;
        Shown_.Layout = LayOut(ViewStart_, length, true);
        // Enough when the text is used up, the cap is reached or the line is wider than the field;
        // otherwise the guess is doubled.
        if (length >= available || length >= MostShownCharacters ||
            Shown_.Layout->lineAt(0).naturalTextWidth() > width)
            break;
    }
    ShownValid_ = true;
    return Shown_;
}

// Only drops the layout. The next call of Shown makes a new one, so several changes in a row cost
// one layout.
void TEditWidget::Relayout()
{
    ShownValid_ = false;
    Shown_.Layout.reset();
}

// The caret's position in the layout, whose text includes the composed part: caret 7, start 3 and
// two units into the preedit text give 6.
int TEditWidget::CaretInShown(const TShown& shown) const
{
    return ToInt(Cursor_ - shown.Start) + (Preedit_.isEmpty() ? 0 : PreeditCursor_);
}

// The first character to show so that the text up to `end` ends at the
// field's right edge, found from a stretch laid out backwards from `end`.
qsizetype TEditWidget::StartShowingUpTo(qsizetype end) const
{
    const qreal width = ViewWidth();
    for (qsizetype want = CharactersForWidth(width);; want *= 2) {
        const qsizetype start = AlignToCharacter(Text_, std::max<qsizetype>(0, end - std::min(want, MostShownCharacters)));
        const std::unique_ptr<QTextLayout> layout = LayOut(start, end - start, false);
        const QTextLine line = layout->lineAt(0);
        const qreal laidOut = line.naturalTextWidth();
        // Too narrow to fill the field, with more text to the left: try a longer stretch.
        if (laidOut <= width && start > 0 && end - start < MostShownCharacters)
            continue;
        if (laidOut <= width)
            return start;
        const int length = ToInt(end - start);
        // For 500 laid out and a width of 200, the cut is sought at 300. The nearest caret place
        // may lie left of it, leaving more than 200, so the loop steps right until the rest fits.
        int first = line.xToCursor(laidOut - width, QTextLine::CursorBetweenCharacters);
        while (first < length && laidOut - line.cursorToX(first) > width)
            first = layout->nextCursorPosition(first);
        return start + first;
    }
}

void TEditWidget::SetViewStart(qsizetype start)
{
    if (start != ViewStart_) {
        ViewStart_ = start;
        Relayout();
    }
}

// Moves the view only as far as needed: a caret to the left becomes the first thing shown, and one
// to the right is brought to the right edge. Call it after each change to the text, the caret or
// the width.
void TEditWidget::ShowCaret()
{
    // Shown up to the caret at the end, the text already ends at the right edge.
    bool endAtRightEdge = false;
    if (Cursor_ < ViewStart_) {
        SetViewStart(Cursor_);
    } else if (!CaretShown()) {
        SetViewStart(StartShowingUpTo(Cursor_));
        endAtRightEdge = Cursor_ == Text_.size();
    }
    // No blank space at the right while text lies hidden at the left.
    if (ViewStart_ > 0 && !endAtRightEdge) {
        const TShown& shown = Shown();
        // The end is in view and the line is narrower than the field, as after deleting: the start
        // is pulled back to fill it. The min allows moves to the left only.
        if (shown.Start + shown.Length == Text_.size() && shown.Layout->lineAt(0).naturalTextWidth() < ViewWidth())
            SetViewStart(std::min(ViewStart_, StartShowingUpTo(Text_.size())));
    }
    // Should shaping across the new start have moved things, the caret at
    // the left edge is shown for certain.
    if (!CaretShown())
        SetViewStart(Cursor_);
}

bool TEditWidget::CaretShown() const
{
    // Being inside the laid out stretch is not enough, as that usually runs on past the right
    // edge.
    const TShown& shown = Shown();
    return Cursor_ >= shown.Start && Cursor_ <= shown.Start + shown.Length &&
           shown.Layout->lineAt(0).cursorToX(CaretInShown(shown)) <= ViewWidth();
}

QRect TEditWidget::CursorRect() const
{
    const TShown& shown = Shown();
    const QPointF origin = TextOrigin();
    const int height = fontMetrics().height();
    // A caret out of view gets a place at the right edge, so that input method windows still have
    // somewhere to stand.
    if (Cursor_ < shown.Start || Cursor_ > shown.Start + shown.Length)
        return QRect(TextRect().right(), ToInt(origin.y()), CaretWidth(), height);
    const qreal x = shown.Layout->lineAt(0).cursorToX(CaretInShown(shown));
    return QRect(static_cast<int>(std::floor(origin.x() + x)), static_cast<int>(origin.y()), CaretWidth(), height);
}

QRect TEditWidget::CharacterRect(qsizetype position) const
{
    // Gives an empty rectangle for a character that is not laid out; inputMethodQuery tests for
    // that.
    const TShown& shown = Shown();
    if (position < shown.Start || position >= shown.Start + shown.Length)
        return QRect();
    const QTextLine line = shown.Layout->lineAt(0);
    int local = ToInt(position - shown.Start);
    // Characters from the caret on are pushed along by the composed text: with three units of it,
    // the one at the caret sits three further in the layout.
    if (!Preedit_.isEmpty() && position >= Cursor_)
        local += ToInt(Preedit_.size());
    const int next = shown.Layout->nextCursorPosition(local);
    // The glyphs' own box: caret positions are ambiguous where the direction
    // changes. Blank glyphs have none, so the carets around them serve.
    qreal left = 0;
    qreal right = 0;
    bool found = false;
    for (const QGlyphRun& run : shown.Layout->glyphRuns(local, next - local)) {
        const QRectF box = run.boundingRect();
        if (box.width() <= 0)
            continue;
        left = found ? std::min(left, box.left()) : box.left();
        right = found ? std::max(right, box.right()) : box.right();
        found = true;
    }
    if (!found) {
        // In right-to-left text the next caret lies to the left, hence the min and abs below.
        left = line.cursorToX(local);
        right = line.cursorToX(next);
    }
    const QPointF origin = TextOrigin();
    return QRectF(origin.x() + std::min(left, right), origin.y(), std::abs(right - left), line.height())
        .toAlignedRect();
}

qsizetype TEditWidget::PositionAt(qreal x) const
{
    const TShown& shown = Shown();
    const qreal local = x - TextOrigin().x();
    // Left of the text, and in the margin, the first character shown is meant.
    if (local <= 0)
        return shown.Start;
    int position = shown.Layout->lineAt(0).xToCursor(local, QTextLine::CursorBetweenCharacters);
    // Takes the composed text out of the count: with the caret at 4 and three units of it, layout
    // position 9 is 6 in the text, and 5, inside it, is 4.
    const int caret = ToInt(Cursor_ - shown.Start);
    if (!Preedit_.isEmpty() && position > caret)
        position = std::max(caret, position - ToInt(Preedit_.size()));
    return std::min(Text_.size(), shown.Start + position);
}

void TEditWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitFrameOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // The margins are added back, so that slanted glyphs reaching over the edge are not cut off.
    const QRect clip = TextRect().adjusted(-HorizontalMargin, 0, HorizontalMargin, 0);
    painter.setClipRect(clip);
    const TShown& shown = Shown();
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : hasFocus() ? QPalette::Active : QPalette::Inactive;
    QList<QTextLayout::FormatRange> selections;
    // Only the part of the selection that is laid out can be coloured; the layout counts from
    // shown.Start.
    const qsizetype first = std::max(SelectionStart(), shown.Start);
    const qsizetype last = std::min(SelectionEnd(), shown.Start + shown.Length);
    if (last > first) {
        QTextLayout::FormatRange selection;
        selection.start = ToInt(first - shown.Start);
        selection.length = ToInt(last - first);
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.push_back(selection);
    }
    painter.setPen(palette().color(group, QPalette::Text));
    const QPointF origin = TextOrigin();
    shown.Layout->draw(&painter, origin, selections, clip);
    // The caret is tested against the stretch because drawCursor takes a position within the
    // layout.
    if (hasFocus() && CaretOn_ && Cursor_ >= shown.Start && Cursor_ <= shown.Start + shown.Length)
        shown.Layout->drawCursor(&painter, origin, CaretInShown(shown), CaretWidth());
}

QSize TEditWidget::sizeHint() const
{
    // The style may still change the font, so it must be applied before the font is measured.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.height(), 14) + 2 * VerticalMargin;
    // Room for 17 letters x; the style then adds its frame in sizeFromContents.
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    InitFrameOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TEditWidget::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + std::max(2 * VerticalMargin, metrics.leading());
    // Room for the widest character of the font, so that one is readable however small the field
    // gets.
    const int width = metrics.maxWidth();
    QStyleOptionFrame option;
    InitFrameOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

} // namespace Vcl
