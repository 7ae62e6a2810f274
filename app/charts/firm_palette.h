// The colour and point marker of each firm, the same in every chart and in
// the projector's table: Paul Tol's muted qualitative scheme (nine colours
// chosen to stay apart for colour-blind readers) with black as the tenth,
// and ten marker shapes; and the dashed grey of the market's average. Plain
// values: it draws nothing and knows no Qt.
#pragma once

#include <cstdint>

struct FirmColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const FirmColour&) const = default;
};

enum class MarkerShape {
    Circle,
    Square,
    TriangleUp,
    Diamond,
    TriangleDown,
    Cross,
    Plus,
    Star,
    TriangleLeft,
    TriangleRight,
    // A small dot, the market average's.
    Dot,
};

struct FirmStyle {
    FirmColour colour;
    MarkerShape marker = MarkerShape::Circle;
    // A dashed line reads apart from every firm's solid one, on paper
    // printed in black and white too.
    bool dashed = false;

    bool operator==(const FirmStyle&) const = default;
};

// As many firms as a market can hold have styles of their own.
inline constexpr int DistinctFirmStyles = 10;

// The number a chart's series has where it stands for the market's average
// rather than for a firm.
inline constexpr int MarketAverageSeries = 0;

// The style of firm 1 to 10, and the market average's for
// MarketAverageSeries; other numbers take the style of the firm they equal
// modulo 10, so that no number is without one.
FirmStyle FirmStyleOf(int firm);
