// The charts as a picture file: side by side under a line that names the
// market and round, each at a fixed size whatever the window's, as PNG (at
// twice the pixels, for a sharp slide) or as SVG (text as text, so the values
// stay searchable). Bytes only: choosing and writing the file is the window's.
#pragma once

#include <optional>
#include <string>

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QVector>

#include "app/charts/chart_data.h"
#include "app/charts/chart_figure.h"

enum class PictureFormat { Png, Svg };

// The format a file name asks for by its ending, in any case: ".png" or
// ".svg"; nothing for any other.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The name the file box offers: "bay-round-2-profit-loss.png", made as the
// CSV's name is (see ExportFileName) of the market's name as the record
// keeps it, round 0 for the initialization.
QString SuggestedPictureName(const std::string& market, int round, ChartFigure figure);

// The size of one chart in the picture, and of the line above them, in
// pixels of the SVG and logical pixels of the PNG.
inline constexpr int PictureChartWidth = 800;
inline constexpr int PictureChartHeight = 500;
inline constexpr int PictureHeadingHeight = 48;

// The charts left to right, drawn at font, under title ("Market bay, round
// 2"), which also names the SVG's content. Empty where Qt could not make the
// picture.
QByteArray ChartPicture(const QVector<ChartData>& charts, PictureFormat format, const QFont& font,
                        const QString& title);
