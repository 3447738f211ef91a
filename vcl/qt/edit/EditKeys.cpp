// The keys a field takes: which move the caret (and with Shift select), which
// run a command, and which type text, as the platform's key bindings say.

#include "vcl/qt/edit/EditWidget.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <array>

namespace Vcl {

namespace {

// The keys that move the caret, and with Shift select as they move.
struct TMotionKey {
    QKeySequence::StandardKey Key;
    TLineMotion Motion;
    bool Select;
};

constexpr std::array<TMotionKey, 20> MotionKeys{{
    {QKeySequence::MoveToNextChar, TLineMotion::NextCharacter, false},
    {QKeySequence::SelectNextChar, TLineMotion::NextCharacter, true},
    {QKeySequence::MoveToPreviousChar, TLineMotion::PreviousCharacter, false},
    {QKeySequence::SelectPreviousChar, TLineMotion::PreviousCharacter, true},
    {QKeySequence::MoveToNextWord, TLineMotion::NextWord, false},
    {QKeySequence::SelectNextWord, TLineMotion::NextWord, true},
    {QKeySequence::MoveToPreviousWord, TLineMotion::PreviousWord, false},
    {QKeySequence::SelectPreviousWord, TLineMotion::PreviousWord, true},
    {QKeySequence::MoveToStartOfLine, TLineMotion::LineStart, false},
    {QKeySequence::SelectStartOfLine, TLineMotion::LineStart, true},
    {QKeySequence::MoveToStartOfBlock, TLineMotion::LineStart, false},
    {QKeySequence::SelectStartOfBlock, TLineMotion::LineStart, true},
    {QKeySequence::MoveToStartOfDocument, TLineMotion::LineStart, false},
    {QKeySequence::SelectStartOfDocument, TLineMotion::LineStart, true},
    {QKeySequence::MoveToEndOfLine, TLineMotion::LineEnd, false},
    {QKeySequence::SelectEndOfLine, TLineMotion::LineEnd, true},
    {QKeySequence::MoveToEndOfBlock, TLineMotion::LineEnd, false},
    {QKeySequence::SelectEndOfBlock, TLineMotion::LineEnd, true},
    {QKeySequence::MoveToEndOfDocument, TLineMotion::LineEnd, false},
    {QKeySequence::SelectEndOfDocument, TLineMotion::LineEnd, true},
}};

enum class TCommand { SelectAll, Copy, Cut, Paste, Undo, Redo, Delete, DeleteEndOfWord, DeleteStartOfWord };

struct TCommandKey {
    QKeySequence::StandardKey Key;
    TCommand Command;
};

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
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

} // namespace

bool TEditWidget::IsEditingKey(const QKeyEvent& key)
{
    const auto matches = [&](const auto& table) {
        return std::any_of(table.begin(), table.end(), [&](const auto& k) { return key.matches(k.Key); });
    };
    return matches(MotionKeys) || matches(CommandKeys) || IsBackspace(key) || TypesText(key);
}

bool TEditWidget::HandleKey(const QKeyEvent& event)
{
    for (const TMotionKey& key : MotionKeys) {
        if (!event.matches(key.Key))
            continue;
        MoveCursor(Model_.Target(key.Motion, key.Select), key.Select);
        return true;
    }
    for (const TCommandKey& key : CommandKeys) {
        if (!event.matches(key.Key))
            continue;
        switch (key.Command) {
        case TCommand::SelectAll:
            SelectAll();
            CopyToSelection();
            break;
        case TCommand::Copy: Copy(); break;
        case TCommand::Cut: Cut(); break;
        case TCommand::Paste: Paste(); break;
        case TCommand::Undo: Undo(); break;
        case TCommand::Redo: Redo(); break;
        case TCommand::Delete: Model_.Delete(TLineDeletion::NextCharacter); break;
        case TCommand::DeleteEndOfWord: Model_.Delete(TLineDeletion::NextWord); break;
        case TCommand::DeleteStartOfWord: Model_.Delete(TLineDeletion::PreviousWord); break;
        }
        return true;
    }
    if (IsBackspace(event)) {
        Model_.Delete(TLineDeletion::PreviousCodePoint);
        return true;
    }
    if (TypesText(event)) {
        Model_.Insert(event.text(), TEditKind::Typed);
        return true;
    }
    return false;
}

} // namespace Vcl
