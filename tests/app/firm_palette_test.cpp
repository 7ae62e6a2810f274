#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "app/charts/firm_palette.h"

namespace {

using Lab = std::array<double, 3>;

// The colour as a reader sees it with the given vision (Machado, Oliveira and
// Fernandes 2009, full severity, on linear sRGB), in CIELAB.
Lab Seen(const FirmColour& colour, const double (&vision)[3][3])
{
    // Undoes the sRGB curve, since the matrices apply to linear light. The straight part near
    // black covers values up to 10 (10 / 255 = 0.039); from 11 on the power applies.
    auto linear = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double rgb[3] = {linear(colour.red), linear(colour.green), linear(colour.blue)};
    double seen[3];
    // The matrices can lead out of the range: pure green without red cones gives 1.052583 for red,
    // which is cut to 1.
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2], 0.0, 1.0);
    // Divided by the white point, so that white comes out near 1 in all three and gets a lightness
    // of 100 and no hue.
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    // The cube root is replaced by a straight line near zero; at 0 it gives 16 / 116, which makes
    // the lightness of black exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(FirmPaletteTest, GivesTenFirmsTenColoursAndMarkersOfTheirOwn)
{
    // Sets drop duplicates, so two firms with the same colour or marker leave fewer than ten
    // entries.
    std::set<std::array<int, 3>> colours;
    std::set<MarkerShape> markers;
    for (int firm = 1; firm <= DistinctFirmStyles; ++firm) {
        const FirmStyle style = FirmStyleOf(firm);
        colours.insert({style.colour.red, style.colour.green, style.colour.blue});
        markers.insert(style.marker);
    }
    EXPECT_EQ(colours.size(), 10u);
    EXPECT_EQ(markers.size(), 10u);
}

TEST(FirmPaletteTest, KeepsEachFirmsStyleWhereverItIsAsked)
{
    const std::pair<int, FirmStyle> cases[] = {
        {1, {{0xCC, 0x66, 0x77}, MarkerShape::Circle}},
        {2, {{0x33, 0x22, 0x88}, MarkerShape::Square}},
        {3, {{0xDD, 0xCC, 0x77}, MarkerShape::TriangleUp}},
        {10, {{0x00, 0x00, 0x00}, MarkerShape::TriangleRight}},
        // Beyond the ten a market can hold, the styles come round again.
        {11, {{0xCC, 0x66, 0x77}, MarkerShape::Circle}},
        {-10, {{0x00, 0x00, 0x00}, MarkerShape::TriangleRight}},
        {-8, {{0x33, 0x22, 0x88}, MarkerShape::Square}},
        // No firm has number 0: it is the market's average, dashed, the only
        // line that is.
        {MarketAverageSeries, {{0x77, 0x77, 0x77}, MarkerShape::Dot, true}},
    };
    for (const auto& [firm, style] : cases) {
        SCOPED_TRACE(firm);
        EXPECT_EQ(FirmStyleOf(firm), style);
        EXPECT_EQ(FirmStyleOf(firm), FirmStyleOf(firm));
    }
}

TEST(FirmPaletteTest, KeepsTheColoursApartForColourBlindReaders)
{
    // Each row gives one seen channel from red, green and blue. The rows add up to 1, apart from
    // rounding, so greys, black and white look the same in all four.
    const double normal[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double protanopia[3][3] = {
        {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
    const double deuteranopia[3][3] = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    const double tritanopia[3][3] = {
        {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};
    // Pointers to whole arrays keep the 3 by 3 size in the type, which the reference parameter of
    // Seen() requires.
    const std::pair<const char*, const double(*)[3][3]> visions[] = {
        {"normal vision", &normal},
        {"no red cones", &protanopia},
        {"no green cones", &deuteranopia},
        {"no blue cones", &tritanopia},
    };
    for (const auto& [what, vision] : visions) {
        SCOPED_TRACE(what);
        // CIE76 distance of at least 15 between any two firms: well apart,
        // where the ten colours the charts had before came within 5 of each
        // other (orange and green) for readers without red cones.
        double nearest = 1e9;
        for (int a = 1; a <= DistinctFirmStyles; ++a) {
            // Starting after a takes each pair once, 45 for ten firms, and never compares a colour
            // with itself.
            for (int b = a + 1; b <= DistinctFirmStyles; ++b) {
                const Lab one = Seen(FirmStyleOf(a).colour, *vision);
                const Lab other = Seen(FirmStyleOf(b).colour, *vision);
                nearest = std::min(nearest, std::hypot(one[0] - other[0], one[1] - other[1], one[2] - other[2]));
            }
        }
        // Checked once for each kind of vision, on its closest pair, so a failure names the vision
        // but not the two firms.
        EXPECT_GE(nearest, 15.0);
    }
}

} // namespace
