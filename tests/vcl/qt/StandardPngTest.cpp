// The standard-C++ PNG encoder read back by Qt's decoder: every pixel, the
// size and the resolution as written, for drawings that repeat (bars, flat
// fills), that do not (noise), and rows too long to be matched whole.

#include "tests/support/CaseName.h"
#include "vcl/components/StandardServices.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Builds each image from a function of x and y, encodes it with TStandardServices and decodes the
// bytes with QImage, so the row's image is both the input and the expected result. Pixels are
// 0xRRGGBB, row by row from the top. Decoding and size are asserted before the pixels are
// compared, because the loop reads both images by the given width and height.
Vcl::TPixelImage Image(int width, int height, int scale, std::uint32_t (*pixel)(int x, int y))
{
    Vcl::TPixelImage image{width, height, {}, scale};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Pixels.push_back(pixel(x, y));
    return image;
}

std::uint32_t Noise(int x, int y)
{
    // Seeded from the pixel's place, so the noise is the same in every run and needs no state
    // between calls. The mask keeps the 24 bits of colour that are compared.
    return static_cast<std::uint32_t>(std::minstd_rand(static_cast<unsigned>(y * 7919 + x + 1))()) & 0xFFFFFF;
}

struct TCase {
    const char* Name;
    Vcl::TPixelImage Image;
};
using TestSupport::PrintTo;

class TStandardPngTest : public ::testing::TestWithParam<TCase> {};

TEST_P(TStandardPngTest, DecodesToThePixelsItWasGiven)
{
    const Vcl::TPixelImage& image = GetParam().Image;
    const std::string png = Vcl::TStandardServices().EncodePng(image);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromStdString(png), "PNG"));
    ASSERT_EQ(decoded.width(), image.Width);
    ASSERT_EQ(decoded.height(), image.Height);
    EXPECT_FALSE(decoded.hasAlphaChannel());
    // 96 dots per inch at scale 1, with 0.0254 metres to the inch, rounded to the nearest: 3779.5
    // becomes 3780, and scale 2 gives 7559.
    const int dotsPerMetre = static_cast<int>(96 / 0.0254 * image.Scale + 0.5);
    EXPECT_EQ(decoded.dotsPerMeterX(), dotsPerMetre);
    EXPECT_EQ(decoded.dotsPerMeterY(), dotsPerMetre);
    // Counts every wrong pixel but reports the first five, so a broken image does not flood the
    // log.
    int wrong = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if ((decoded.pixel(x, y) & 0xFFFFFF) !=
                    image.Pixels[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)] &&
                wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TStandardPngTest,
    ::testing::Values(TCase{"OnePixel", Image(1, 1, 1, [](int, int) -> std::uint32_t { return 0x123456; })},
                      TCase{"BarsAtScale2",
                            Image(190, 64, 2, [](int x, int) -> std::uint32_t { return (x / 3) % 2 ? 0 : 0xFFFFFF; })},
                      TCase{"Noise", Image(37, 23, 1, Noise)},
                      TCase{"RowsBeyondTheWindow", Image(11000, 3, 1,
                                                         [](int x, int y) -> std::uint32_t {
                                                             // The shift gives red, green and blue for rows 0, 1
                                                             // and 2, so row 1 is green throughout.
                                                             return x % 5000 < 2500 ? 0xFF0000u >> (8 * y) : 0x00FF00;
                                                         })},
                      TCase{"LongRunsOfOneColour",
                            Image(700, 2, 3, [](int, int y) -> std::uint32_t { return y ? 0xC0C0C0 : 0x0000FF; })}),
    TestSupport::CaseName);

} // namespace
