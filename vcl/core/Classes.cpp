/*
 * Keeps the tree of owners and the free-notification links consistent as components come and go. A
 * link stands in the lists of both its ends, so whichever end is destroyed first can find the
 * other and take itself out.
 */
#include "vcl/core/Classes.h"

#include <algorithm>

namespace Vcl {

const TClassInfo& TObject::StaticClassInfo()
{
    static const TClassInfo info{.Name = "TObject"};
    return info;
}

const TClassInfo& TObject::ClassType() const { return StaticClassInfo(); }

TComponent::TComponent(TComponent* owner) : Owner_(owner)
{
    if (Owner_) {
        Owner_->Components_.push_back(this);
        Owner_->Notification(this, TOperation::opInsert);
    }
}

TComponent::~TComponent()
{
    // The derived parts are already gone here, so their Notification overrides no longer run for
    // this component; a class that needs them calls DestroyComponents() itself, earlier.
    DestroyComponents();
    while (!FreeNotifies_.empty()) {
        TComponent* other = FreeNotifies_.back();
        // Both ends of the link are cut before the call, so the other component holds no link to
        // this one while it is told.
        FreeNotifies_.pop_back();
        std::erase(other->FreeNotifies_, this);
        other->Notification(this, TOperation::opRemove);
    }
    if (Owner_) {
        auto& siblings = Owner_->Components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        Owner_->Notification(this, TOperation::opRemove);
    }
}

void TComponent::DestroyComponents()
{
    while (!Components_.empty()) {
        TComponent* component = Components_.back();
        Components_.pop_back();
        // Without an owner the component's destructor skips its own report, so opRemove reaches
        // this one only once.
        component->Owner_ = nullptr;
        Notification(component, TOperation::opRemove);
        delete component;
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    if (std::find(FreeNotifies_.begin(), FreeNotifies_.end(), component) == FreeNotifies_.end()) {
        FreeNotifies_.push_back(component);
        component->FreeNotifies_.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    std::erase(FreeNotifies_, component);
    std::erase(component->FreeNotifies_, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    for (TComponent* component : Components_)
        if (component->Name() == name)
            return component;
    return nullptr;
}

VCL_DEFINE_CLASS(TComponent, TObject)

} // namespace Vcl
