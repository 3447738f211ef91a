#pragma once
// Streams a form layout into an existing component: the root object's
// properties go to the component itself, each nested object becomes a new
// component created by class name, owned by the root and stored in the root's
// published field of the same name, and events bind to the root's published
// methods. Standard C++ only; the classes a layout may create are passed in.
//
// Every name the program does not have — class, property, field, method — and
// every value of the wrong kind throws EReadError naming the line and the name.

#include "Classes.h"
#include "FormText.h"
#include "TypeInfo.h"

#include <span>
#include <string_view>

namespace Vcl {

// What a property setter may ask of the reader besides its value.
class TReader {
public:
    explicit TReader(TComponent& root) : Root_(root) {}
    TComponent& Root() const { return Root_; }

    // The root's published method that an event property's value names.
    TNotifyEvent ReadEvent(const TFormProperty& property) const;

private:
    TComponent& Root_;
};

void ReadComponent(TComponent& root, std::string_view layout,
                   std::span<const TClassInfo* const> classes);

} // namespace Vcl
