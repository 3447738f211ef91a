#pragma once
// Streams a form layout into an existing component: the root object's
// properties go to the component itself, each nested object becomes a new
// component created by class name, owned by the root and stored in the root's
// published field of the same name, and events bind to the root's published
// methods. An object nested deeper (a menu's items) has the object it stands
// in as its parent component, which must be able to hold it; a property that
// names a component is set once every component exists. Standard C++ only;
// the classes a layout may create are passed in.
//
// Every name the program does not have — class, property, field, method — and
// every value of the wrong kind throws EReadError naming the line and the name.

#include "vcl/core/Classes.h"
#include "vcl/core/FormText.h"
#include "vcl/core/TypeInfo.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vcl {

// What a property setter may ask of the reader besides its value.
class TReader {
public:
    explicit TReader(TComponent& root) : Root_(root) {}
    TComponent& Root() const { return Root_; }

    // The root's published method that an event property's value names.
    TNotifyEvent ReadEvent(const TFormProperty& property) const;

    // A property naming a component of the layout, which may stand further
    // down: `set` is given it, of class `wanted` or below, once the whole
    // layout has been read.
    void ReadReference(const TFormProperty& property, const TClassInfo& wanted,
                       std::function<void(TComponent&)> set);
    // Runs the setters ReadReference put off; throws EReadError for a name
    // that no component of the layout has or one of another class.
    void FixupReferences();

private:
    struct TFixup {
        std::string Name;       // of the component named
        std::string Property;   // that names it
        int Line;
        const TClassInfo* Wanted;
        std::function<void(TComponent&)> Set;
    };
    TComponent& Root_;
    std::vector<TFixup> Fixups_;
};

void ReadComponent(TComponent& root, std::string_view layout,
                   std::span<const TClassInfo* const> classes);

} // namespace Vcl
