#pragma once
// What assistive technology reads of a TEditWidget: an editable text with
// the field's name and description, its text, caret and selection, through
// Qt's accessibility interfaces as Qt's own fields offer them.

class QAccessibleInterface;
class QObject;
class QString;

namespace Vcl {

// The interface of a TEditWidget, null for any other object; installed with
// Qt's accessibility when the platform connects.
QAccessibleInterface* EditAccessibleFactory(const QString& key, QObject* object);

} // namespace Vcl
