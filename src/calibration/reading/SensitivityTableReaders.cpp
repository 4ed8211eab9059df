/*
 * Reads the line-chart sensitivity tables into TSdData. SdHeaderNames turns the first line into
 * upper-cased parameter names. SplitRow then splits each non-blank line into a name and its
 * fields: the first field is the plot symbol and the rest give one value per parameter. A row
 * whose values run out before the parameter count is continued on the following lines.
 * ReadScParameterOrder reads a "._sc" file with ReadScFile and keeps only the first block's names.
 */
#include "calibration/reading/SensitivityTableReaders.h"

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SensitivityReaders.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// The width of the fixed name field is 14 characters for variant 0. For variant 1 it is 17 for
// kind fkRb and 20 for the other kinds.
size_t NameWidth(int kind, int variant)
{
    if (variant == 0) return 14;
    return kind == fkRb ? 17 : 20;
}

std::string Unquoted(std::string_view text)
{
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(Trim(text));
}

// Splits a row into its name and the fields after it. The name is the
// fixed-width field; a quoted name, or one that runs past the field (the
// plot symbol is then no whole number), is taken as the first field instead.
void SplitRow(std::string_view line, size_t width, std::string& name, std::vector<std::string>& rest)
{
    const std::string_view trimmed = Trim(line);
    int symbol;
    // A line that opens with a quote skips the fixed-width split. Take width 14 and the
    // 15-character name HEAD_WELL_A_OBS followed by blanks: the split gives "HEAD_WELL_A_OB" and a
    // first remaining field "S", which is not a whole number. So the whole line is split into
    // fields instead, and the name becomes HEAD_WELL_A_OBS.
    if (!trimmed.empty() && trimmed.front() != '"') {
        name = Unquoted(line.substr(0, std::min(width, line.size())));
        rest = SplitQuoted(line.size() > width ? line.substr(width) : std::string_view());
        if (!name.empty() && (rest.empty() || TryStrToInt(rest[0], symbol))) return;
    }
    std::vector<std::string> fields = SplitQuoted(line);
    name = fields.empty() ? std::string() : TrimCopy(fields[0]);
    rest.assign(fields.size() > 1 ? fields.begin() + 1 : fields.end(), fields.end());
}

}  // namespace

std::vector<std::string> SdHeaderNames(std::string_view line, int variant)
{
    std::vector<std::string> names;
    if (variant == 1) {
        const std::vector<std::string> quoted = QuotedNames(line, false);
        for (size_t i = 2; i < quoted.size(); ++i) names.push_back(UpperCase(Trim(quoted[i])));
        return names;
    }
    // Variant 0 names start at character 22. Each takes up to 15 characters, the blanks and tabs
    // before the next one are skipped, and reading stops when only blanks remain.
    std::string_view rest = line.size() > 21 ? line.substr(21) : std::string_view();
    while (!Trim(rest).empty()) {
        const std::string_view name = rest.substr(0, std::min<size_t>(15, rest.size()));
        names.push_back(UpperCase(Trim(name)));
        rest.remove_prefix(name.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    }
    return names;
}

void ReadSdFile(const std::string& fileName, int kind, int variant, TSdData& data)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    // An empty file leaves data untouched, and a header that yields no names raises an input
    // error.
    if (!reader.ReadLine(line)) return;
    data.Parameters = SdHeaderNames(line, variant);
    if (data.Parameters.empty())
        RaiseInvalidInput({fileName, reader.LineNumber()}, "a header naming the parameters", Trim(line));
    const size_t width = NameWidth(kind, variant);
    const size_t needed = data.Parameters.size();
    while (reader.ReadLine(line)) {
        if (Trim(line).empty()) continue;
        TReadPlace place{fileName, reader.LineNumber()};
        TSdRow row;
        std::vector<std::string> fields;
        SplitRow(line, width, row.Name, fields);
        row.PlotSymbol = ReadPlotSymbol(FieldAt(fields, 0, place, "a plot symbol"), place);
        size_t next = 1;
        bool cutShort = false;
        // Fields beyond the parameter count are ignored. Once a line's fields are used up, the
        // whole next line is split as further values with no name or symbol. Place moves to that
        // line so errors name it, and a blank continuation line adds nothing.
        while (row.Values.size() < needed) {
            if (next >= fields.size()) {
                // A long row may go on over the next lines.
                if (!reader.ReadLine(line)) {
                    cutShort = true;
                    break;
                }
                place.Line = reader.LineNumber();
                fields = SplitQuoted(line);
                next = 0;
                continue;
            }
            // The parameter named in an error is the one at the current value count, read before
            // the push.
            row.Values.push_back(
                ReadReal(fields[next++], place, "a sensitivity of " + data.Parameters[row.Values.size()]));
        }
        if (cutShort) break;  // a row cut short by the end of the file is dropped
        data.Rows.push_back(std::move(row));
    }
}

// The variant is detected from the file itself. The names arrive already upper-cased and cut by
// ReadScFile, and the with-prior block is not used.
std::vector<std::string> ReadScParameterOrder(const std::string& scFile)
{
    TScData sc;
    ReadScFile(scFile, DetectFileFormatVariant(fkSc, scFile), sc);
    std::vector<std::string> names;
    names.reserve(sc.Block1.size());
    for (const TBarValue& v : sc.Block1) names.push_back(v.Name);
    return names;
}

}  // namespace quillon
