#include "vcl/qt/edit/EditWidget.h"

#include "vcl/qt/edit/EditAccessible.h"
#include "vcl/qt/edit/TextBoundaries.h"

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

int ToInt(qsizetype value) { return static_cast<int>(std::clamp<qsizetype>(value, INT_MIN, INT_MAX)); }

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

bool ClipboardHasSelection()
{
    const QClipboard* clipboard = Clipboard();
    return clipboard && clipboard->supportsSelection();
}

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
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

TEditWidget::~TEditWidget() = default;

void TEditWidget::SetText(const QString& text)
{
    if (!Preedit_.isEmpty()) {
        Preedit_.clear();
        PreeditFormats_.clear();
        if (hasFocus())
            QGuiApplication::inputMethod()->reset();
    }
    const QString old = std::exchange(Text_, text);
    Cursor_ = Anchor_ = 0;
    ViewStart_ = 0;
    History_.Clear();
    TextChanged(0, old, Text_);
}

QString TEditWidget::SelectedText() const
{
    return Text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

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

void TEditWidget::Replace(qsizetype start, qsizetype length, const QString& text)
{
    start = AlignToCharacter(Text_, std::clamp<qsizetype>(start, 0, Text_.size()));
    length = AlignToCharacter(Text_, std::clamp<qsizetype>(start + length, start, Text_.size())) - start;
    if (length == 0 && text.isEmpty())
        return;
    History_.Separate();
    TEditStep step{start, Text_.mid(start, length), text, Anchor_, Cursor_};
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
    if (!pasted.isEmpty() || HasSelection())
        Insert(pasted);
}

void TEditWidget::Undo()
{
    const TEditStep* step = History_.Undo();
    if (!step)
        return;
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
    Cursor_ = Anchor_ = step->Start + step->Inserted.size();
    TextChanged(step->Start, step->Removed, step->Inserted);
}

void TEditWidget::TextChanged(qsizetype start, const QString& removed, const QString& inserted)
{
    ViewStart_ = std::min(ViewStart_, Text_.size());
    Relayout();
    ShowCaret();
    RestartBlink();
    update();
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
    QAccessibleTextCursorEvent cursor(this, ToInt(Cursor_));
    QAccessible::updateAccessibility(&cursor);
}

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

void TEditWidget::MoveCursor(qsizetype position, bool select)
{
    SetSelection(select ? Anchor_ : position, position);
    if (select)
        CopyToSelection();
}

bool TEditWidget::event(QEvent* event)
{
    // Keys the field edits with are the field's, not some shortcut's.
    if (event->type() == QEvent::ShortcutOverride) {
        if (IsEditingKey(static_cast<const QKeyEvent&>(*event))) {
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
    if (!Preedit_.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const qsizetype position = PositionAt(event->position().x());
    if (event->button() == Qt::LeftButton) {
        if (TripleClickTimer_.isActive() &&
            (event->position().toPoint() - TripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
            TripleClickTimer_.stop();
            SelectAll();
            CopyToSelection();
            return;
        }
        Selecting_ = true;
        MoveCursor(position, event->modifiers().testFlag(Qt::ShiftModifier));
    } else if (event->button() == Qt::MiddleButton && ClipboardHasSelection()) {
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
    const qreal x = event->position().x();
    const QRect text = TextRect();
    qsizetype target = PositionAt(x);
    // Past an edge the view moves on a character at a time.
    if (x < text.left())
        target = PreviousCaretPosition(Text_, ViewStart_);
    else if (x > text.right() && target < Text_.size() && target == PositionAt(text.right()))
        target = NextCaretPosition(Text_, target);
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
    const auto [first, last] = WordAround(Text_, PositionAt(event->position().x()));
    SetSelection(first, last);
    CopyToSelection();
    Selecting_ = false;
    TripleClickPoint_ = event->position().toPoint();
    TripleClickTimer_.start(QApplication::doubleClickInterval(), this);
}

void TEditWidget::focusInEvent(QFocusEvent* event)
{
    // Tabbed into, a field offers its whole text to be typed over.
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && !HasSelection())
        SelectAll();
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void TEditWidget::focusOutEvent(QFocusEvent* event)
{
    if (!Preedit_.isEmpty())
        QGuiApplication::inputMethod()->commit();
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
    add("Select All", QKeySequence::SelectAll, SelectionEnd() - SelectionStart() < Text_.size(), [this] {
        SelectAll();
        CopyToSelection();
    });
    menu.exec(event->globalPos());
}

void TEditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    const QString& commit = event->commitString();
    if (!commit.isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0) {
        // What is composed or committed takes the selection's place, or the
        // stretch around the caret the input method names.
        qsizetype start = SelectionStart();
        qsizetype length = SelectionEnd() - start;
        if (event->replacementStart() != 0 || event->replacementLength() > 0) {
            start = std::clamp<qsizetype>(Cursor_ + event->replacementStart(), 0, Text_.size());
            length = std::clamp<qsizetype>(event->replacementLength(), 0, Text_.size() - start);
        }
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
            const qsizetype base = SurroundingStart();
            SetSelection(base + attribute.start, base + attribute.start + attribute.length);
        }
    }
    Relayout();
    ShowCaret();
    update();
}

QVariant TEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype start = SurroundingStart();
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    case Qt::ImCursorRectangle: return CursorRect();
    case Qt::ImAnchorRectangle: {
        const QRect anchor = CharacterRect(Anchor_);
        return anchor.isValid() ? anchor : CursorRect();
    }
    case Qt::ImFont: return font();
    case Qt::ImAbsolutePosition: return QVariant::fromValue<qlonglong>(Cursor_);
    case Qt::ImCursorPosition: return ToInt(Cursor_ - start);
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
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImReadOnly: return false;
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    default: return QWidget::inputMethodQuery(query);
    }
}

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
    Relayout();
    ShowCaret();
    QWidget::resizeEvent(event);
}

void TEditWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == BlinkTimer_.timerId()) {
        CaretOn_ = !CaretOn_;
        update(CursorRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == TripleClickTimer_.timerId()) {
        TripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TEditWidget::RestartBlink()
{
    CaretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        BlinkTimer_.start(flash / 2, this);
    else
        BlinkTimer_.stop();
}

} // namespace Vcl
