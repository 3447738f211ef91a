#pragma once
// What assistive technology reads of a TEditWidget: an editable text with
// the field's name and description, its text, caret and selection, through
// Qt's accessibility interfaces as Qt's own fields offer them.

namespace Vcl {

// Makes Qt ask this layer for the fields' interfaces; once is enough.
void InstallEditAccessibility();

} // namespace Vcl
