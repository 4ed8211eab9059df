/*
 * Parses two text tables of composite scaled sensitivities and appends them to vectors the caller
 * owns, without clearing them first. ReadScgrpFile files each parameter line under the most recent
 * "GROUP NAME" line. ReadScSvdFile reads title lines, then a header whose field count fixes how
 * many vectors follow, then records of exactly that width. A "WITHOUT PRIOR" line starts the same
 * sequence again for a second block. Reading stops at the first line either reader rejects, and
 * whatever was read before that line stays in the caller's vector.
 */
#include "calibration/reading/StackedSensitivityReaders.h"

#include "arrays/TextLines.h"
#include "calibration/reading/DataExchange.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// A "NaN" field, in any case and with surrounding blanks, reads as 0 instead of going to ReadReal,
// so a missing value does not stop the read.
double ReadVectorValue(const std::string& text, const TReadPlace& place, const std::string& what)
{
    if (EqualsNoCase(Trim(text), "NaN")) return 0;
    return ReadReal(text, place, what);
}

// Tells data records from title and header lines. A record needs at least three fields, with the
// second and third each "NaN" or a number; the first field, the parameter name, is never checked,
// and v is only scratch.
bool IsRecordLine(const std::vector<std::string>& fields)
{
    double v;
    auto number = [&](const std::string& text) {
        return EqualsNoCase(Trim(text), "NaN") || TryModelStrToFloat(text, v);
    };
    return fields.size() >= 3 && number(fields[1]) && number(fields[2]);
}

}  // namespace

void ReadScgrpFile(const std::string& fileName, std::vector<TScGroup>& groups)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    while (reader.ReadLine(line)) {
        if (Trim(line).empty()) continue;
        const TReadPlace place{fileName, reader.LineNumber()};
        const std::vector<std::string> fields = SplitQuoted(line);
        if (fields.empty()) continue;
        // Example: the fields "GROUP NAME", "heads", "...", "12" start group "heads" with 12
        // observations. Field 2 is never read, and a count that is not an integer or is negative
        // raises.
        if (EqualsNoCase(Trim(fields[0]), "GROUP NAME")) {
            TScGroup g;
            g.Name = TrimCopy(FieldAt(fields, 1, place, "a group name"));
            const std::string& count = FieldAt(fields, 3, place, "the number of observations in the group");
            if (!TryStrToInt(Trim(count), g.Observations) || g.Observations < 0)
                RaiseInvalidInput(place, "the number of observations in the group", count);
            groups.push_back(std::move(g));
            continue;
        }
        if (EqualsNoCase(Trim(fields[0]), "PARAMETER NAME")) continue;
        // Because groups is not cleared, a parameter line before any "GROUP NAME" raises only when
        // the caller's vector was empty; otherwise the line joins the caller's last group.
        if (groups.empty()) RaiseInvalidInput(place, "a \"GROUP NAME\" line", Trim(line));
        TGroupParam p;
        p.Name = TrimCopy(fields[0]);
        // Only the name and the first value are taken; any further fields are ignored.
        p.Value = ReadReal(FieldAt(fields, 1, place, "a number"), place, "composite scaled sensitivity");
        groups.back().Params.push_back(std::move(p));
    }
}

void ReadScSvdFile(const std::string& fileName, std::vector<TCssSvdBlock>& blocks)
{
    TTextLineReader reader(fileName);
    std::string_view line;
    TCssSvdBlock* block = nullptr;
    bool headerWanted = true;
    std::string title;
    while (reader.ReadLine(line)) {
        const TReadPlace place{fileName, reader.LineNumber()};
        if (reader.LineNumber() == 1) {
            const std::vector<std::string> fields = SplitQuoted(line);
            title = fields.empty() ? std::string() : TrimCopy(fields[0]);
            continue;
        }
        if (Trim(line).empty()) continue;
        const std::vector<std::string> fields = SplitQuoted(line);
        if (fields.empty()) continue;
        const std::string first = UpperCase(Trim(fields[0]));
        if (first == "NO PRIOR INFORMATION WAS USED IN THE REGRESSION") continue;
        // rfind at position 0 is a prefix test on the upper-cased first field, so "Without prior:"
        // also matches.
        if (first.rfind("WITHOUT PRIOR", 0) == 0) {
            // A second block: its title line and its header follow.
            headerWanted = true;
            title = TrimCopy(fields[0]);
            block = nullptr;
            continue;
        }
        if (headerWanted) {
            if (!IsRecordLine(fields)) {
                // Title lines come before the header; the header names at
                // least the parameter, two values and one vector.
                if (fields.size() >= 4) {
                    // Example: a header of six fields gives VectorCount 3, so each record in this
                    // block must have exactly six fields.
                    blocks.push_back({title, int(fields.size()) - 3, {}});
                    // block points into blocks and is reset right after every push_back, so a
                    // reallocation never leaves it pointing at a moved element while records are
                    // added.
                    block = &blocks.back();
                    headerWanted = false;
                } else if (!blocks.empty() || reader.LineNumber() > 2) {
                    title += (title.empty() ? "" : " ") + TrimCopy(fields[0]);
                } else {
                    RaiseInvalidInput(place, "a header naming the parameter, two values and the vectors", Trim(line));
                }
                continue;
            }
            RaiseInvalidInput(place, "a header naming the parameter, two values and the vectors", Trim(line));
        }
        // block is never null here, because headerWanted becomes false only after a header has set
        // it.
        if (int(fields.size()) != block->VectorCount + 3)
            RaiseInvalidInput(place, std::to_string(block->VectorCount + 3) + " fields", Trim(line));
        TCssSvdRecord r;
        r.Name = TrimCopy(fields[0]);
        r.Css = ReadVectorValue(fields[1], place, "a composite scaled sensitivity");
        r.Second = ReadVectorValue(fields[2], place, "a number");
        for (int k = 0; k < block->VectorCount; ++k)
            r.Vectors.push_back(
                ReadVectorValue(fields[size_t(3 + k)], place, "the value of vector " + std::to_string(k + 1)));
        block->Records.push_back(std::move(r));
    }
}

}  // namespace quillon
