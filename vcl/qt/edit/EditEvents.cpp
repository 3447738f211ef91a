// What a field tells assistive technology as it is edited: the events Qt's
// line edit sends, in its order and with its values, so that a screen reader
// follows the field as it follows every other field of the desktop.
// - A selection event (the selection, or -1 to -1 when none is left, and
//   the caret) whenever a selection is made, stretched or shrunk, and
//   whenever one goes: typed over, deleted, collapsed by a key or a click,
//   dropped by an undo.
// - A caret event where the caret moved and nothing is selected after.
// - The text taken out and put in, before the caret and the selection: a
//   selection removed whole, an insertion even of nothing where a paste of
//   nothing replaces a selection, and a whole new text as one update.
// Where Qt's line edit would leave a screen reader's copy of the text wrong
// or broken, the field tells more:
// - What Backspace or Delete took, in one event, whole characters: Qt's
//   line edit tells of each code unit alone, half an emoji at a time.
// - What undo and redo took out and put back, and the selection they bring
//   back, where Qt's line edit tells of the caret and of a selection that
//   went only, and the reader goes on reading the text as it was, nothing
//   selected.

#include "vcl/qt/edit/EditWidget.h"
#include "vcl/qt/edit/ToInt.h"

#include <QAccessible>

#include <utility>

namespace Vcl {

namespace {

void Send(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }

void SendRemoved(QObject* field, qsizetype at, const QString& removed)
{
    QAccessibleTextRemoveEvent event(field, ToInt(at), removed);
    Send(event);
}

} // namespace

void TEditWidget::TellChange(const TLineChange& change)
{
    const bool wasSelected = Told_.SelectionEnd > Told_.SelectionStart;
    Told_.SelectionStart = SelectionStart();
    Told_.SelectionEnd = SelectionEnd();
    const bool active = QAccessible::isActive();
    if (active) {
        const QString& removed = change.Removed;
        const auto inserted = [&] {
            QAccessibleTextInsertEvent event(this, ToInt(change.Start), change.Inserted);
            Send(event);
        };
        switch (change.Cause) {
        case TLineCause::Inserted:
            if (!removed.isEmpty())
                SendRemoved(this, change.Start, removed);
            inserted();
            break;
        case TLineCause::Removed: SendRemoved(this, change.Start, removed); break;
        case TLineCause::Undone:
            // One stretch changed, told as a selection typed over is: what
            // went, then what came back.
            if (!removed.isEmpty())
                SendRemoved(this, change.Start, removed);
            if (!change.Inserted.isEmpty())
                inserted();
            break;
        case TLineCause::NewText: break;
        }
    }
    // Undo and redo move the caret before they drop the selection there was
    // or bring one back.
    if (change.Cause == TLineCause::Undone) {
        TellCursor();
        if (wasSelected || HasSelection())
            TellSelection();
        return;
    }
    if (wasSelected)
        TellSelection();
    TellCursor();
    if (active && change.Cause == TLineCause::NewText) {
        const int cursor = ToInt(CursorPosition());
        if (change.Removed.isEmpty()) {
            QAccessibleTextInsertEvent event(this, 0, change.Inserted);
            event.setCursorPosition(cursor);
            Send(event);
        } else if (change.Inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, 0, change.Removed);
            event.setCursorPosition(cursor);
            Send(event);
        } else {
            QAccessibleTextUpdateEvent event(this, 0, change.Removed, change.Inserted);
            event.setCursorPosition(cursor);
            Send(event);
        }
    }
}

void TEditWidget::TellSelectionChange(TSelectionSet how)
{
    const TTold was = Told_;
    Told_.SelectionStart = SelectionStart();
    Told_.SelectionEnd = SelectionEnd();
    const bool wasSelected = was.SelectionEnd > was.SelectionStart;
    bool tell = wasSelected;
    if (how == TSelectionSet::Extended) {
        tell = true;
    } else if (how == TSelectionSet::Selected && HasSelection()) {
        // A selection set again where it is tells nothing.
        tell = was.SelectionStart != SelectionStart() || was.SelectionEnd != SelectionEnd() ||
               was.Cursor != CursorPosition();
    }
    if (tell)
        TellSelection();
    TellCursor();
}

void TEditWidget::TellSelection()
{
    if (!QAccessible::isActive())
        return;
    const bool selected = HasSelection();
    QAccessibleTextSelectionEvent event(this, selected ? ToInt(SelectionStart()) : -1,
                                        selected ? ToInt(SelectionEnd()) : -1);
    event.setCursorPosition(ToInt(CursorPosition()));
    Send(event);
}

void TEditWidget::TellCursor()
{
    if (std::exchange(Told_.Cursor, CursorPosition()) == CursorPosition() || HasSelection() || !QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(this, ToInt(CursorPosition()));
    Send(event);
}

} // namespace Vcl
