// A PDF read back as a reader of the course page sees it: the text of each
// page as pdftotext gives it, laid out as on the page or in the order it was
// drawn (or any other of its forms), and a line's runs of blanks made one. For the tests of the printed
// results; it needs poppler-utils.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

// What pdftotext writes of the PDF at path in the form it is asked for
// ("-layout", "-raw", "-bbox-layout").
inline std::string PdfToText(const QString& form, const std::string& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {form, QString::fromStdString(path), QStringLiteral("-")});
    if (!reader.waitForStarted(10000) || !reader.waitForFinished(30000)) {
        ADD_FAILURE() << "pdftotext did not run (poppler-utils)";
        return {};
    }
    return reader.readAllStandardOutput().toStdString();
}

// How pdftotext orders a page's text.
enum class PdfTextOrder {
    Layout, // as it stands on the page (-layout)
    Drawn,  // in the order it was drawn (-raw)
};

// The text of each page of the PDF at path.
inline std::vector<std::string> PdfPages(const std::string& path, PdfTextOrder order = PdfTextOrder::Layout)
{
    const std::string text =
        PdfToText(order == PdfTextOrder::Layout ? QStringLiteral("-layout") : QStringLiteral("-raw"), path);
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// Every line of the text with its runs of blanks made one blank.
inline std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (char c : text) {
        if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ')
            continue;
        squeezed += c;
    }
    return squeezed;
}
