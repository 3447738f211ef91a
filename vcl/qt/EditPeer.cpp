/*
 * Connects the edit widget to the edit peer interface, handing its UTF-16 text out as UTF-8. Once
 * the widget is gone, reads give an empty string and SetText does nothing.
 */
#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/WidgetPeer.h"
#include "vcl/qt/edit/EditWidget.h"

#include <QStringView>

#include <algorithm>

namespace Vcl {

namespace {

class TEditPeerImpl final : public TWidgetPeer<TEditPeer> {
public:
    explicit TEditPeerImpl(TControlClient& control) : TWidgetPeer(new TEditWidget, control) {}

    std::string Text() const override
    {
        const auto* edit = static_cast<const TEditWidget*>(Widget());
        return edit ? edit->Text().toStdString() : std::string();
    }

    // Every character takes at least one byte, so `bytes` UTF-16 units give
    // at least `bytes` bytes; a surrogate pair is kept whole.
    std::string TextStart(std::size_t bytes) const override
    {
        const auto* edit = static_cast<const TEditWidget*>(Widget());
        if (!edit)
            return std::string();
        const QString& text = edit->Text();
        // Only this many units are converted, so a short look at a long text stays cheap.
        qsizetype units = static_cast<qsizetype>(std::min<std::size_t>(bytes, static_cast<std::size_t>(text.size())));
        // With bytes = 1 and a surrogate pair at the front, units grows from 1 to 2: half a pair
        // has no UTF-8 form of its own.
        if (units > 0 && units < text.size() && text[units - 1].isHighSurrogate())
            ++units;
        std::string start = QStringView(text).first(units).toUtf8().toStdString();
        if (start.size() > bytes)
            start.resize(bytes);
        return start;
    }

    void SetText(std::string_view text) override
    {
        if (auto* edit = static_cast<TEditWidget*>(Widget()))
            edit->SetText(ToQString(text));
    }
};

} // namespace

std::unique_ptr<TEditPeer> CreateEditPeer(TControlClient& control) { return std::make_unique<TEditPeerImpl>(control); }

} // namespace Vcl
