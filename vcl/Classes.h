#pragma once
// The root of the component tree. A component with an owner is destroyed by
// that owner, after the components it owns in turn; deleting one early takes
// it out of its owner's list. Standard C++ only.

#include "TypeInfo.h"

#include <string>
#include <vector>

namespace Vcl {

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

    // Runs once a layout has been streamed into the component and everything
    // it names exists.
    virtual void Loaded() {}

    const TClassInfo& ClassType() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // Destroys the owned components now, newest first. Classes whose members
    // the owned components depend on call it from their own destructor.
    void DestroyComponents();

private:
    std::string Name_;
    TComponent* Owner_;
    std::vector<TComponent*> Components_;
};

} // namespace Vcl
