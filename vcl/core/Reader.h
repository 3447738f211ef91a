#pragma once
// What a property setter is handed besides its value: the reader streaming a
// layout in, as far as a setter may ask it (the root's methods, components
// named further down). Declared apart from the reader itself (FormReader),
// which defines it, so that the property conversions sit beneath the reader.

#include "vcl/core/Classes.h"
#include "vcl/core/FormText.h"
#include "vcl/core/TypeInfo.h"

#include <functional>
#include <string>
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
    void ReadReference(const TFormProperty& property, const TClassInfo& wanted, std::function<void(TComponent&)> set);
    // Runs the setters ReadReference put off; throws EReadError for a name
    // that no component of the layout has or one of another class.
    void FixupReferences();

private:
    struct TFixup {
        std::string Name; // of the component named
        std::string Property; // that names it
        int Line;
        const TClassInfo* Wanted;
        std::function<void(TComponent&)> Set;
    };
    TComponent& Root_;
    std::vector<TFixup> Fixups_;
};

} // namespace Vcl
