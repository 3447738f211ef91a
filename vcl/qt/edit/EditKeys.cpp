// The keys a field takes, as the desktop's other line edits take them: each
// key is matched against the platform theme's bindings (so Ctrl+K deletes to
// the end where the desktop binds it, and Alt+Backspace undoes where that is
// the convention), in the order those line edits try them, so that a key
// bound twice does what it does there. Only what no binding takes is left to
// the key itself: Backspace, Ctrl+Backspace, and text to type.

#include "vcl/qt/edit/EditWidget.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <array>

namespace Vcl {

namespace {

enum class TKeyAction {
    Undo,
    Redo,
    SelectAll,
    Copy,
    Paste,
    Cut,
    DeleteToLineEnd, // onto the clipboard
    Move,
    Delete,
    DeleteNextWord,
    DeletePreviousWord,
    DeleteLine, // onto the clipboard
};

struct TKeyBinding {
    QKeySequence::StandardKey Key;
    TKeyAction Action;
    TLineMotion Motion = TLineMotion::LineStart;
    bool Select = false;
};

// In the order the other fields match them: the first that matches is the
// key's meaning.
constexpr std::array<TKeyBinding, 27> Bindings{{
    {QKeySequence::Undo, TKeyAction::Undo},
    {QKeySequence::Redo, TKeyAction::Redo},
    {QKeySequence::SelectAll, TKeyAction::SelectAll},
    {QKeySequence::Copy, TKeyAction::Copy},
    {QKeySequence::Paste, TKeyAction::Paste},
    {QKeySequence::Cut, TKeyAction::Cut},
    {QKeySequence::DeleteEndOfLine, TKeyAction::DeleteToLineEnd},
    {QKeySequence::MoveToStartOfLine, TKeyAction::Move, TLineMotion::LineStart, false},
    {QKeySequence::MoveToStartOfBlock, TKeyAction::Move, TLineMotion::LineStart, false},
    {QKeySequence::MoveToEndOfLine, TKeyAction::Move, TLineMotion::LineEnd, false},
    {QKeySequence::MoveToEndOfBlock, TKeyAction::Move, TLineMotion::LineEnd, false},
    {QKeySequence::SelectStartOfLine, TKeyAction::Move, TLineMotion::LineStart, true},
    {QKeySequence::SelectStartOfBlock, TKeyAction::Move, TLineMotion::LineStart, true},
    {QKeySequence::SelectEndOfLine, TKeyAction::Move, TLineMotion::LineEnd, true},
    {QKeySequence::SelectEndOfBlock, TKeyAction::Move, TLineMotion::LineEnd, true},
    {QKeySequence::MoveToNextChar, TKeyAction::Move, TLineMotion::NextCharacter, false},
    {QKeySequence::SelectNextChar, TKeyAction::Move, TLineMotion::NextCharacter, true},
    {QKeySequence::MoveToPreviousChar, TKeyAction::Move, TLineMotion::PreviousCharacter, false},
    {QKeySequence::SelectPreviousChar, TKeyAction::Move, TLineMotion::PreviousCharacter, true},
    {QKeySequence::MoveToNextWord, TKeyAction::Move, TLineMotion::NextWord, false},
    {QKeySequence::MoveToPreviousWord, TKeyAction::Move, TLineMotion::PreviousWord, false},
    {QKeySequence::SelectNextWord, TKeyAction::Move, TLineMotion::NextWord, true},
    {QKeySequence::SelectPreviousWord, TKeyAction::Move, TLineMotion::PreviousWord, true},
    {QKeySequence::Delete, TKeyAction::Delete},
    {QKeySequence::DeleteEndOfWord, TKeyAction::DeleteNextWord},
    {QKeySequence::DeleteStartOfWord, TKeyAction::DeletePreviousWord},
    {QKeySequence::DeleteCompleteLine, TKeyAction::DeleteLine},
}};

// Beyond the other fields: Ctrl+Home and Ctrl+End go to the ends of the
// text, as they do in every multi-line editor, rather than doing nothing.
constexpr std::array<TKeyBinding, 4> DocumentBindings{{
    {QKeySequence::MoveToStartOfDocument, TKeyAction::Move, TLineMotion::LineStart, false},
    {QKeySequence::SelectStartOfDocument, TKeyAction::Move, TLineMotion::LineStart, true},
    {QKeySequence::MoveToEndOfDocument, TKeyAction::Move, TLineMotion::LineEnd, false},
    {QKeySequence::SelectEndOfDocument, TKeyAction::Move, TLineMotion::LineEnd, true},
}};

template <std::size_t N>
const TKeyBinding* Find(const std::array<TKeyBinding, N>& table, const QKeyEvent& event)
{
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const TKeyBinding& binding) { return event.matches(binding.Key); });
    return found == table.end() ? nullptr : &*found;
}

// Text a key types: printable characters, formatting marks and private-use
// characters, but nothing typed with Ctrl alone (that is a shortcut), as
// the other fields take it.
bool TypesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Where Alt+Backspace undoes, the desktop keeps the Windows conventions, and
// there an arrow key from a selection steps on from its caret; elsewhere it
// goes to the selection's edge on that side.
bool WindowsConventions()
{
    return QKeySequence::keyBindings(QKeySequence::Undo).contains(QKeySequence(Qt::AltModifier | Qt::Key_Backspace));
}

// Keys no binding takes that still do something: Backspace with or without
// Ctrl, and Ctrl+Up or Ctrl+Down, which the other fields keep for their
// completion lists and so take as doing nothing here.
bool IsUnboundEditingKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return true;
    return event.modifiers().testFlag(Qt::ControlModifier) &&
           (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down);
}

} // namespace

bool TEditWidget::IsEditingKey(const QKeyEvent& key)
{
    return Find(Bindings, key) || Find(DocumentBindings, key) || IsUnboundEditingKey(key) || TypesText(key);
}

bool TEditWidget::HandleKey(const QKeyEvent& event)
{
    const TKeyBinding* binding = Find(Bindings, event);
    if (!binding) {
        if (event.key() == Qt::Key_Backspace) {
            if (!event.modifiers().testFlag(Qt::ControlModifier)) {
                Model_.Delete(TLineDeletion::PreviousCodePoint);
                return true;
            }
            // Unlike the bound Ctrl+Backspace, this one (Ctrl+Alt+Backspace,
            // say) takes the character after the caret at the text's start.
            Model_.Move(TLineMotion::PreviousWord, true);
            Model_.Delete(TLineDeletion::NextCharacter);
            return true;
        }
        if (IsUnboundEditingKey(event))
            return true;
        if (TypesText(event)) {
            Model_.Insert(event.text(), TEditKind::Typed);
            return true;
        }
        binding = Find(DocumentBindings, event);
        if (!binding)
            return false;
    }
    switch (binding->Action) {
    case TKeyAction::Undo: Undo(); break;
    case TKeyAction::Redo: Redo(); break;
    case TKeyAction::SelectAll: SelectAll(); break;
    case TKeyAction::Copy: Copy(); break;
    case TKeyAction::Paste:
        // Ctrl+Shift+Insert, where it is bound at all, pastes what is selected
        // elsewhere rather than the clipboard.
        Paste(event.key() == Qt::Key_Insert && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                  ? QClipboard::Selection
                  : QClipboard::Clipboard);
        break;
    case TKeyAction::Cut: Cut(); break;
    case TKeyAction::DeleteToLineEnd:
        Model_.SetSelection(CursorPosition(), Text().size());
        Copy();
        Model_.Delete(TLineDeletion::NextCharacter);
        break;
    case TKeyAction::Move:
        if (!binding->Select && HasSelection() && !WindowsConventions() &&
            (binding->Motion == TLineMotion::NextCharacter || binding->Motion == TLineMotion::PreviousCharacter))
            Model_.MoveTo(binding->Motion == TLineMotion::NextCharacter ? SelectionEnd() : SelectionStart(), false);
        else
            Model_.Move(binding->Motion, binding->Select);
        break;
    case TKeyAction::Delete: Model_.Delete(TLineDeletion::NextCharacter); break;
    case TKeyAction::DeleteNextWord: Model_.Delete(TLineDeletion::NextWord); break;
    case TKeyAction::DeletePreviousWord: Model_.Delete(TLineDeletion::PreviousWord); break;
    case TKeyAction::DeleteLine:
        Model_.SetSelection(0, Text().size());
        Copy();
        Model_.Delete(TLineDeletion::NextCharacter);
        break;
    }
    return true;
}

} // namespace Vcl
