#pragma once
// The main window on the Qt platform part, a freshly loaded one per test
// (tests/support/Form1Fixture.h), and the window surface read back as runs
// of one colour in canvas pixels.

#include "vcl/qt/edit/EditWidget.h"
#include "vcl/qt/Peers.h"
#include "barcode/Scrolling.h"
#include "vcl/components/Application.h"
#include "vcl/components/FormResource.h"
#include "app/Unit1.h"
#include "vcl/qt/surface/WindowSurface.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/PixelRuns.h"
#include "tests/support/ShownMessage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <QImage>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Every message the application's message box was given.
extern std::vector<TShownMessage> ShownMessages;

// A surface pixel nothing was drawn on: the window's own background shows.
constexpr Vcl::TColor Undrawn = 0xFFFFFFFF;
constexpr Vcl::TColor Aqua = 0xFFFF80;

using TestSupport::TRun;

inline Vcl::TColor ColorOf(QRgb pixel)
{
    if (qAlpha(pixel) == 0)
        return Undrawn;
    return Vcl::RGB(static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                    static_cast<std::uint8_t>(qBlue(pixel)));
}

// The colour of canvas pixel (x, y) of an image in device pixels, colorOf
// naming each device pixel's colour (outside the image, Undrawn). A canvas
// pixel must be one uniform block of scale x scale device pixels.
template <class TColorOf>
Vcl::TColor CanvasPixel(const QImage& image, int x, int y, int scale, TColorOf colorOf)
{
    const auto deviceColor = [&](int dx, int dy) {
        const QPoint device(x * scale + dx, y * scale + dy);
        return image.valid(device) ? colorOf(image.pixel(device)) : Undrawn;
    };
    const Vcl::TColor color = deviceColor(0, 0);
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            if (deviceColor(dx, dy) != color)
                ADD_FAILURE() << "canvas pixel (" << x << ", " << y << ") is not one colour";
    return color;
}

// Row y of the client area from x 0 to `to` (canvas pixels), as runs.
inline std::vector<TRun> SurfaceRuns(const Vcl::TWindowSurface& surface, int y, int to)
{
    return TestSupport::FoldRuns(0, to,
                                 [&](int x) { return CanvasPixel(surface.Image(), x, y, surface.Scale(), ColorOf); });
}

// The program's own layout, TFORM1, as it carries it.
inline std::string RealLayout()
{
    QFile file(QStringLiteral(":/TFORM1"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the program carries no layout TFORM1";
        return {};
    }
    return file.readAll().toStdString();
}

// The window behind a field, for what only it can tell: caret, selection, view.
inline Vcl::TEditWidget& EditWidget(const Vcl::TEdit& edit)
{
    return static_cast<Vcl::TEditWidget&>(*Vcl::WidgetOf(edit));
}

class TForm1Test : public TestSupport::TForm1Fixture {
protected:
    void BeforeForm() override { ShownMessages.clear(); }

    Vcl::TWindowSurface& Surface() { return Vcl::SurfaceOf(*Form); }
    std::vector<TRun> Row(int y, int to = 600) { return SurfaceRuns(Surface(), y, to); }
};

// The window shown and active, keyboard focus in the pattern field, the first
// control in the tab order: keys go to the window as the window system
// delivers them.
class TActiveFormTest : public TForm1Test {
protected:
    void SetUp() override
    {
        TForm1Test::SetUp();
        Form->Show();
        Vcl::WidgetOf(*Form)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Vcl::WidgetOf(*Form)));
        Vcl::WidgetOf(*Form->Edit1)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Vcl::WidgetOf(*Form->Edit1));
    }
};
