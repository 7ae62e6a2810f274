// The colour and point marker of each firm, the same in every chart and in
// the projector's table: Paul Tol's muted qualitative scheme (nine colours
// chosen to stay apart for colour-blind readers) with black as the tenth,
// and ten marker shapes. Plain values: it draws nothing and knows no Qt.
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
};

struct FirmStyle {
    FirmColour colour;
    MarkerShape marker = MarkerShape::Circle;

    bool operator==(const FirmStyle&) const = default;
};

// As many firms as a market can hold have styles of their own.
inline constexpr int DistinctFirmStyles = 10;

// The style of firm 1 to 10; other numbers take the style of the firm they
// equal modulo 10, so that no number is without one.
FirmStyle FirmStyleOf(int firm);
