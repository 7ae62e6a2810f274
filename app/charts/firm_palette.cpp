#include "app/charts/firm_palette.h"

namespace {

// Tol's muted scheme in his order (rose, indigo, sand, green, cyan, wine,
// teal, olive, purple), so that a small market gets his first colours, and
// black, which keeps clear of all nine for every kind of colour blindness,
// where a light grey comes close to teal and a dark grey to wine for readers
// without green cones. The light sand and cyan get a dark outline where they are
// drawn, for white paper and bright projectors.
constexpr FirmStyle Styles[DistinctFirmStyles] = {
    {{0xCC, 0x66, 0x77}, MarkerShape::Circle},       {{0x33, 0x22, 0x88}, MarkerShape::Square},
    {{0xDD, 0xCC, 0x77}, MarkerShape::TriangleUp},   {{0x11, 0x77, 0x33}, MarkerShape::Diamond},
    {{0x88, 0xCC, 0xEE}, MarkerShape::TriangleDown}, {{0x88, 0x22, 0x55}, MarkerShape::Cross},
    {{0x44, 0xAA, 0x99}, MarkerShape::Plus},         {{0x99, 0x99, 0x33}, MarkerShape::Star},
    {{0xAA, 0x44, 0x99}, MarkerShape::TriangleLeft}, {{0x00, 0x00, 0x00}, MarkerShape::TriangleRight},
};

// A mid grey, darker than the light colours and lighter than the black of
// firm 10, dashed.
constexpr FirmStyle AverageStyle = {{0x77, 0x77, 0x77}, MarkerShape::Dot, true};

} // namespace

FirmStyle FirmStyleOf(int firm)
{
    if (firm == MarketAverageSeries)
        return AverageStyle;
    const int index = ((firm - 1) % DistinctFirmStyles + DistinctFirmStyles) % DistinctFirmStyles;
    return Styles[index];
}
