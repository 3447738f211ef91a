#include "vcl/qt/edit/EditWidget.h"

#include "vcl/qt/edit/TextBoundaries.h"
#include "vcl/qt/edit/ToInt.h"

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
#include <cmath>

namespace Vcl {

namespace {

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
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

TEditWidget::~TEditWidget() = default;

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

void TEditWidget::TextChanged(const TLineChange& change)
{
    if (change.Cause == TLineCause::NewText)
        DropPreedit();
    KeepViewStart(change);
    Relayout();
    RestartBlink();
    update();
    TellChange(change);
    if (OnTextChanged_)
        OnTextChanged_();
}

// What an input method was composing is dropped, not committed: the text
// it was composed into is gone.
void TEditWidget::DropPreedit()
{
    if (Preedit_.isEmpty())
        return;
    Preedit_.clear();
    PreeditFormats_.clear();
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void TEditWidget::SelectionChanged(TSelectionSet how)
{
    RestartBlink();
    update();
    TellSelectionChange(how);
}

// On X11 what is selected is offered to middle-click pastes elsewhere: after
// each key the field takes, and when a mouse selection is let go.
void TEditWidget::CopyToSelection() const
{
    if (HasSelection() && ClipboardHasSelection())
        Copy(QClipboard::Selection);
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
    if (HandleKey(*event)) {
        event->accept();
        CopyToSelection();
    } else {
        QWidget::keyPressEvent(event); // Return and the rest go on to the window
    }
}

// Every button but the right one puts the caret where it is pressed (the
// middle one to paste there when it is let go); a press soon after a
// double-click, where it was, selects everything.
void TEditWidget::mousePressEvent(QMouseEvent* event)
{
    if (!Preedit_.isEmpty())
        QGuiApplication::inputMethod()->commit();
    if (event->button() == Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (TripleClickTimer_.isActive() &&
        (event->position().toPoint() - TripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        SelectAll();
        return;
    }
    Model_.MoveTo(PositionAt(event->position().toPoint().x()), event->modifiers().testFlag(Qt::ShiftModifier));
}

void TEditWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    // Past an edge the caret goes into the text hidden there, as far as the
    // mouse is beyond it, and the view follows.
    Model_.MoveTo(PositionAt(event->position().toPoint().x()), true);
}

void TEditWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!ClipboardHasSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        CopyToSelection();
    } else if (event->button() == Qt::MiddleButton) {
        SetCursorPosition(CursorPosition());
        Paste(QClipboard::Selection);
    }
}

void TEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    Model_.SelectWordAt(PositionAt(event->position().toPoint().x()));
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
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && HasSelection())
        SetCursorPosition(CursorPosition());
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
    // The menu's Delete is a step of its own, as a cut is not: what is typed
    // next is undone apart from it.
    add("Delete", QKeySequence::UnknownKey, HasSelection(),
        [this] { Replace(SelectionStart(), SelectionEnd() - SelectionStart(), QString()); });
    menu.addSeparator();
    add("Select All", QKeySequence::SelectAll, SelectionEnd() - SelectionStart() < Text().size(),
        [this] { SelectAll(); });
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
            start = std::clamp<qsizetype>(CursorPosition() + event->replacementStart(), 0, Text().size());
            length = std::clamp<qsizetype>(event->replacementLength(), 0, Text().size() - start);
        }
        Model_.Replace(start, length, commit, TEditKind::Typed);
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
    update();
}

QVariant TEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString& text = Text();
    const qsizetype cursor = CursorPosition();
    const qsizetype anchor = Model_.Anchor();
    const qsizetype start = SurroundingStart();
    switch (query) {
    case Qt::ImEnabled: return isEnabled();
    // Qt's caret box, which a menu opened from the keyboard is placed by too.
    case Qt::ImCursorRectangle: return CaretBox(cursor);
    case Qt::ImAnchorRectangle: return CaretBox(anchor);
    case Qt::ImFont: return font();
    case Qt::ImAbsolutePosition: return QVariant::fromValue<qlonglong>(cursor);
    case Qt::ImCursorPosition: return ToInt(cursor - start);
    case Qt::ImAnchorPosition: return ToInt(std::clamp(anchor, start, SurroundingEnd()) - start);
    // An input method is told of a stretch around the caret only: it would
    // be sent the whole text again at every caret move.
    case Qt::ImSurroundingText: return text.mid(start, SurroundingEnd() - start);
    case Qt::ImTextBeforeCursor: return text.mid(start, cursor - start);
    case Qt::ImTextAfterCursor: return text.mid(cursor, SurroundingEnd() - cursor);
    case Qt::ImCurrentSelection: {
        const qsizetype first = std::max(SelectionStart(), start);
        const qsizetype last = std::min(SelectionEnd(), SurroundingEnd());
        return last > first ? text.mid(first, last - first) : QString();
    }
    case Qt::ImMaximumTextLength: return QVariant();
    case Qt::ImReadOnly: return false;
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    default: return QWidget::inputMethodQuery(query);
    }
}

qsizetype TEditWidget::SurroundingStart() const
{
    return AlignToCharacter(Text(), std::max<qsizetype>(0, CursorPosition() - MostSurroundingCharacters));
}

qsizetype TEditWidget::SurroundingEnd() const
{
    return AlignToCharacter(Text(), std::min(Text().size(), CursorPosition() + MostSurroundingCharacters));
}

void TEditWidget::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        RemeasureViewStart();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange: update(); break;
    default: break;
    }
    QWidget::changeEvent(event);
}

void TEditWidget::resizeEvent(QResizeEvent* event)
{
    Relayout();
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
