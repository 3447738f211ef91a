#pragma once
// What every Qt peer of a control does with the widget behind it: its
// parent, bounds, font, tab order and accessible texts, and the context-menu
// requests it reports to its control. Only the Qt platform part includes it.

#include "vcl/components/Platform.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Vcl {

// Widgets of child controls are children of their parent's widget, so the
// window system may already have destroyed this one with its parent.
class TWidgetHolder : public QObject {
public:
    TWidgetHolder(QWidget* widget, TControlClient& client);
    ~TWidgetHolder() override;
    TWidgetHolder(const TWidgetHolder&) = delete;
    TWidgetHolder& operator=(const TWidgetHolder&) = delete;

    QWidget* Widget() const { return Widget_.data(); }

    void SetParent(TControlPeer* parent);
    void Show();
    void SetBounds(const TRect& bounds);
    void SetFont(const TFont* font);
    void SetTabOrder(std::span<TControlPeer* const> children);
    void SetAccessibleName(std::string_view name);
    void SetAccessibleDescription(std::string_view description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> Widget_;
    TControlClient& Client_;
};

// Every Qt peer is one of these; it gives the widget of any of them.
class TQtPeer {
public:
    virtual QWidget* Widget() const = 0;

protected:
    ~TQtPeer() = default;
};

// A peer interface carried out on a widget.
template <class TInterface>
class TWidgetPeer : public TInterface, public TQtPeer {
public:
    TWidgetPeer(QWidget* widget, TControlClient& client) : Holder_(widget, client) {}

    QWidget* Widget() const override { return Holder_.Widget(); }

    void SetParent(TControlPeer* parent) override { Holder_.SetParent(parent); }
    void Show() override { Holder_.Show(); }
    void SetBounds(const TRect& bounds) override { Holder_.SetBounds(bounds); }
    void SetFont(const TFont* font) override { Holder_.SetFont(font); }
    void SetTabOrder(std::span<TControlPeer* const> children) override { Holder_.SetTabOrder(children); }
    void SetAccessibleName(std::string_view name) override { Holder_.SetAccessibleName(name); }
    void SetAccessibleDescription(std::string_view description) override
    {
        Holder_.SetAccessibleDescription(description);
    }

private:
    TWidgetHolder Holder_;
};

// The widget behind a peer of the Qt platform part; null once it is gone.
QWidget* WidgetOf(const TControlPeer& peer);

} // namespace Vcl
