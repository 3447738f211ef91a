#pragma once
// The root of the component tree. A component with an owner is destroyed by
// that owner, after the components it owns in turn; deleting one early takes
// it out of its owner's list. Standard C++ only.

#include "vcl/core/TypeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vcl {

// What a component is in the middle of, as bits.
using TComponentState = std::uint8_t;
// Its layout is streaming in: its properties are only recorded, and Loaded()
// puts them into effect once the whole layout has been read.
constexpr TComponentState csLoading = 1;

// What Notification tells an owner of a component it owns.
enum class TOperation { opInsert, opRemove };

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class as the form layout names it, with its published properties.
    virtual const TClassInfo& ClassType() const;
    static const TClassInfo& StaticClassInfo();
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    const std::string& Name() const { return Name_; }
    void SetName(std::string name) { Name_ = std::move(name); }
    TComponent* Owner() const { return Owner_; }

    int ComponentCount() const { return static_cast<int>(Components_.size()); }
    TComponent* Components(int index) const { return Components_.at(static_cast<std::size_t>(index)); }
    TComponent* FindComponent(std::string_view name) const;

    // A layout nests objects inside the one that holds them; a control takes
    // that one as its parent window, anything else ignores it.
    virtual void SetParentComponent(TComponent*) {}
    // Whether a layout may nest a component of class `child` inside this one
    // (the root of a layout holds every component). Nothing but a menu holds
    // components so far.
    virtual bool CanHold(const TClassInfo& /*child*/) const { return false; }

    // Tells `component` through Notification(this, opRemove) when this one is
    // destroyed, as its owner is told: for components that refer to one they
    // do not own (a control to its popup menu). It works both ways, so either
    // may go first.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    TComponentState ComponentState() const { return ComponentState_; }
    bool IsLoading() const { return (ComponentState_ & csLoading) != 0; }

    // The reader marks the root and every component it creates as loading
    // before it sets their first property...
    void Loading() { ComponentState_ |= csLoading; }
    // ...and runs this once the whole layout has been read and everything it
    // names exists. Overrides call it first, so that what they put into effect
    // is no longer deferred.
    virtual void Loaded() { ComponentState_ &= static_cast<TComponentState>(~csLoading); }

    VCL_DECLARE_CLASS

protected:
    // Called on the owner when a component it owns joins it (before the
    // component's own constructor has run) or leaves it (once the component
    // is no longer of its class), and on those FreeNotification named when
    // the component goes: only the component's identity may be used.
    virtual void Notification(TComponent*, TOperation) {}

    // Destroys the owned components now, newest first. Classes whose members
    // the owned components depend on call it from their own destructor.
    void DestroyComponents();

private:
    std::string Name_;
    TComponent* Owner_;
    TComponentState ComponentState_ = 0;
    std::vector<TComponent*> Components_;
    std::vector<TComponent*> FreeNotifies_;
};

} // namespace Vcl
