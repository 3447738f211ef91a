// The Qt platform part: the components' peers as Qt widgets, Qt's event
// loop, message box, file chooser and clipboard, PNG through QImage.

#include "vcl/components/Pictures.h"
#include "vcl/components/Platform.h"
#include "vcl/components/StandardServices.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/SaveDialog.h"
#include "vcl/qt/WidgetPeer.h"
#include "vcl/qt/application/ApplicationIcon.h"
#include "vcl/qt/application/EventLoop.h"
#include "vcl/qt/application/WindowSystem.h"
#include "vcl/qt/edit/EditAccessible.h"
#include "vcl/qt/surface/CanvasWindow.h"

#include <QAccessible>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QResource>
#include <QSaveFile>

#include <cstring>

namespace Vcl {

namespace {

// What went wrong as Qt says it; never empty, since empty means it went well.
std::string Reason(const QString& error)
{
    return error.isEmpty() ? std::string("the file could not be written") : error.toStdString();
}

// Dots per metre of a screen at 96 pixels per inch.
constexpr double ScreenDotsPerMetre = 96 / 0.0254;

QImage ToQImage(const TPixelImage& image)
{
    QImage converted(image.Width, image.Height, QImage::Format_RGB32);
    if (converted.isNull())
        return converted;
    for (int y = 0; y < image.Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(converted.scanLine(y));
        const std::uint32_t* from = image.Pixels.data() + std::size_t(y) * std::size_t(image.Width);
        for (int x = 0; x < image.Width; ++x)
            row[x] = from[x] | 0xFF000000u;
    }
    // A viewer that honours it shows the picture at the size it had on screen.
    const int dotsPerMetre = static_cast<int>(ScreenDotsPerMetre * image.Scale + 0.5);
    converted.setDotsPerMeterX(dotsPerMetre);
    converted.setDotsPerMeterY(dotsPerMetre);
    return converted;
}

// PNG through QImage, and a file written through QSaveFile; what stands
// under a name the standard library tells; the pictures folder the XDG one.
class TQtServices final : public TStandardServices {
public:
    std::string PicturesFolder() override { return UserPicturesFolder(); }

    std::string EncodePng(const TPixelImage& image) override
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!ToQImage(image).save(&buffer, "PNG"))
            throw Exception("the picture could not be encoded as PNG");
        return bytes.toStdString();
    }

    // Written beside the old file under another name and renamed over it only
    // once complete: until then the old one stays as it was.
    void WriteFileReplacing(const std::string& fileName, std::string_view data) override
    {
        QSaveFile file(ToQString(fileName));
        if (!file.open(QIODevice::WriteOnly))
            throw EFCreateError(fileName, Reason(file.errorString()));
        // Flushed here rather than by commit(), which would rename a file
        // whose last buffered bytes never reached the disk.
        const auto size = static_cast<qint64>(data.size());
        if (file.write(data.data(), size) != size || !file.flush()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw EFCreateError(fileName, Reason(reason));
        }
        if (!file.commit())
            throw EFCreateError(fileName, Reason(file.errorString()));
    }
};

class TQtPlatform final : public TPlatform {
public:
    void Connect() override
    {
        if (Qt_)
            return;
        Qt_ = ConnectToWindowSystem();
        SetApplicationIcon();
        // What assistive technology reads of the layer's own widgets.
        QAccessible::installFactory(&EditAccessibleFactory);
        QAccessible::installFactory(&CanvasAccessibleFactory);
    }
    bool Connected() const override { return Qt_ != nullptr; }
    void Disconnect() override
    {
        if (!Qt_)
            return;
        QAccessible::removeFactory(&CanvasAccessibleFactory);
        QAccessible::removeFactory(&EditAccessibleFactory);
        Qt_.reset();
    }

    std::string ProgramName() const override
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    }

    // Straight from the resource, without a file device's buffering.
    std::string ReadResource(std::string_view name) override
    {
        const QResource resource(QStringLiteral(":/") + ToQString(name));
        if (!resource.isValid())
            throw EResNotFound("resource " + std::string(name) + " not found");
        // Null for a folder of resources, and for data that does not unpack.
        const QByteArray bytes = resource.uncompressedData();
        if (bytes.isNull())
            throw EResNotFound("resource " + std::string(name) + " cannot be read");
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    std::unique_ptr<TFormPeer> CreateForm(TControlClient& client) override { return CreateFormPeer(client); }
    std::unique_ptr<TButtonPeer> CreateButton(TControlClient& control, TButtonClient& button) override
    {
        return CreateButtonPeer(control, button);
    }
    std::unique_ptr<TEditPeer> CreateEdit(TControlClient& client) override { return CreateEditPeer(client); }
    std::unique_ptr<TTimerPeer> CreateTimer(TTimerClient& client) override { return CreateTimerPeer(client); }
    std::unique_ptr<TPopupMenuPeer> CreatePopupMenu(TPopupMenuClient& client) override
    {
        return CreatePopupMenuPeer(client);
    }

    void Run(TFormPeer& mainForm, std::function<void()> ended) override
    {
        if (QWidget* window = WidgetOf(mainForm))
            RunUntilClosed(*window);
        ended();
    }

    // Modal: it returns once dismissed.
    void ShowError(std::string_view title, std::string_view message, std::function<void()> dismissed) override
    {
        QMessageBox::critical(QApplication::activeWindow(), ToQString(title), ToQString(message));
        dismissed();
    }

    void ExecuteSaveDialog(const TSaveDialogRequest& request, TSaveDialogDone done) override
    {
        done(ExecuteQtSaveDialog(request));
    }

    void SetClipboard(const TPicture& picture) override
    {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), QByteArray::fromStdString(picture.Png()));
        data->setData(QStringLiteral("image/svg+xml"), QByteArray::fromStdString(picture.Svg()));
        // The clipboard takes the data over.
        QApplication::clipboard()->setMimeData(data);
    }

    TColor ColorToRGB(TColor color) const override
    {
        const QRgb rgb = ToQColor(color, QApplication::palette()).rgb();
        return RGB(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                   static_cast<std::uint8_t>(qBlue(rgb)));
    }

    TSystemServices& Services() override { return Services_; }

private:
    std::unique_ptr<QApplication> Qt_;
    TQtServices Services_;
};

} // namespace

// Never destroyed: Qt's application object must not outlive the program's
// own end by being torn down among the other statics.
TPlatform& Platform()
{
    static TQtPlatform* const platform = new TQtPlatform;
    return *platform;
}

} // namespace Vcl
