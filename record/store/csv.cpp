/*
 * Writes and reads comma-separated records. The writer quotes a field only when it must; the
 * reader undoes this in a single pass over the characters, with one flag for being inside quotes
 * and one for a row having begun.
 */
#include "record/store/csv.h"

namespace {

bool NeedsQuotes(const std::string& field)
{
    return field.find_first_of(",\"\r\n") != std::string::npos;
}

} // namespace

std::string CsvLine(const CsvRow& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const std::string& field = fields[i];
        if (!NeedsQuotes(field)) {
            line += field;
            continue;
        }
        line += '"';
        for (char c : field) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    return line;
}

std::optional<std::vector<CsvRow>> ParseCsv(const std::string& text)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool quoted = false;
    bool rowStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
                continue;
            }
            // Inside quotes a doubled quote stands for one and the second is skipped, so "a""b"
            // reads as a"b. A single one ends the quoting.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
                continue;
            }
            quoted = false;
            continue;
        }
        // Tells a last record without a line end, which is still kept, from the end of a text
        // whose last line was finished, which must add no empty row.
        rowStarted = true;
        if (c == '"') {
            quoted = true;
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            continue;
        }
        // Dropped only as part of CR LF; a CR on its own stays in the field.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            rowStarted = false;
            continue;
        }
        field += c;
    }
    if (quoted)
        return std::nullopt;
    if (rowStarted) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}
