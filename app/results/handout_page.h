// One firm's page of the printed results, to hand out: its rank and the
// round's figures of its result file set as a statement (the income
// statement beside the balance sheet, and the market research it ordered as
// a table of every firm), then its line over the rounds against the market's
// average. No type is smaller than SmallestHandoutPoints: where room runs
// short the chart gives way first. A file that cannot be read by its
// sections is shown as it stands. The header and footer are the document's.
#pragma once

#include <QRectF>

#include "app/results/results_document.h"

class QPainter;

inline constexpr qreal SmallestHandoutPoints = 9;

// Paints the page into area, in points, of a painter whose device has
// dotsPerPoint pixels to the point.
void PaintHandoutPage(QPainter& painter, qreal dotsPerPoint, const QRectF& area, const ResultsDocument::FirmPage& page);
