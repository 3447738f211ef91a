#pragma once
// A freshly loaded main window per test, and the window surface read back as
// runs of one colour in canvas pixels.

#include "Scrolling.h"
#include "Application.h"
#include "FormResource.h"
#include "Unit1.h"
#include "WindowSurface.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct TShownMessage {
    std::string Title;
    std::string Message;
    friend bool operator==(const TShownMessage&, const TShownMessage&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TShownMessage& m)
    {
        return os << "[" << m.Title << "] " << m.Message;
    }
};
// Every message the application's message box was given.
extern std::vector<TShownMessage> ShownMessages;

// A surface pixel nothing was drawn on: the window's own background shows.
constexpr Vcl::TColor Undrawn = 0xFFFFFFFF;
constexpr Vcl::TColor Aqua = 0xFFFF80;

struct TRun {
    int Begin;
    int End;
    Vcl::TColor Color;
    friend bool operator==(const TRun&, const TRun&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TRun& run)
    {
        return os << std::hex << "0x" << run.Color << std::dec << " [" << run.Begin << ", " << run.End << ")";
    }
};

inline Vcl::TColor ColorOf(QRgb pixel)
{
    if (qAlpha(pixel) == 0)
        return Undrawn;
    return Vcl::RGB(static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                    static_cast<std::uint8_t>(qBlue(pixel)));
}

// Row y of the client area from x 0 to `to` (canvas pixels), as runs. Each
// canvas pixel must be a uniform block of Scale() x Scale() device pixels.
inline std::vector<TRun> SurfaceRuns(const Vcl::TWindowSurface& surface, int y, int to)
{
    std::vector<TRun> runs;
    const QImage& image = surface.Image();
    const int scale = surface.Scale();
    for (int x = 0; x < to; ++x) {
        Vcl::TColor color = Undrawn;
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                const QPoint device(x * scale + dx, y * scale + dy);
                const Vcl::TColor c = image.valid(device) ? ColorOf(image.pixel(device)) : Undrawn;
                if (dx == 0 && dy == 0)
                    color = c;
                else if (c != color)
                    ADD_FAILURE() << "canvas pixel (" << x << ", " << y << ") is not one colour";
            }
        if (!runs.empty() && runs.back().Color == color)
            runs.back().End = x + 1;
        else
            runs.push_back({x, x + 1, color});
    }
    return runs;
}

class TForm1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Barcode::StartX = 0;
        ShownMessages.clear();
        Form = std::make_unique<TForm1>(nullptr);
        Vcl::ReadFormResource(*Form);
    }
    void TearDown() override
    {
        Form.reset();
        Barcode::StartX = 0;
    }

    Vcl::TWindowSurface& Surface() { return Form->Surface(); }
    std::vector<TRun> Row(int y, int to = 600) { return SurfaceRuns(Surface(), y, to); }

    std::unique_ptr<TForm1> Form;
};
