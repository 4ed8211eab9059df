#include "arrays/BudgetPrecision.h"

#include <array>
#include <utility>

#include "arrays/BudgetRecords.h"
#include "arrays/HeadArrays.h"
#include "common/Errors.h"

namespace quillon {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kLeadingPairs = {{
    {"         STORAGE", "   CONSTANT HEAD"},
    {"   CONSTANT HEAD", "FLOW RIGHT FACE "},
    {"   CONSTANT HEAD", "FLOW FRONT FACE "},
    {"   CONSTANT HEAD", "FLOW LOWER FACE "},
    {"FLOW RIGHT FACE ", "FLOW FRONT FACE "},
    {"FLOW RIGHT FACE ", "FLOW LOWER FACE "},
    {"FLOW FRONT FACE ", "FLOW LOWER FACE "},
    {"      ZETASRF  1", "      ZETASRF  1"},
    {"      ZETASRF  1", "      ZETASRF  2"},
    {"          STO-SS", "    FLOW-JA-FACE"},
    {"          STO-SS", "          STO-SY"},
}};

bool IsLeadingPair(const std::string& first, const std::string& second)
{
    if (first == "    FLOW-JA-FACE") return true;
    for (const auto& [a, b] : kLeadingPairs)
        if (first == a && second == b) return true;
    return false;
}

// Reads one record in the given precision and says whether it looks right.
// Every error only rejects.
bool TrialRead(TArrayStream& stream, int width, std::string& label)
{
    try {
        TBudgetRecord record;
        detail::ReadBudgetRecord(stream, width, true, record, 0, 0, 0, true, nullptr);
        label = record.Label;
        return !record.Label.empty();
    } catch (const std::exception&) {
        return false;
    }
}

bool PrintableLabel(std::string_view label)
{
    bool text = false;
    for (char c : label) {
        if (c < 0x20 || c > 0x7e) return false;
        text = text || c != ' ';
    }
    return text;
}

// Runs through every record header of the file in one precision (data passed
// over by seeks); true when they end exactly at the end of the file.
bool HeadersRunToEnd(TArrayStream& stream, int width)
{
    stream.Seek(0);
    try {
        TBudgetRecord record;
        // Compaction lists may number their cells on any grid here: nothing
        // is sized while only headers are read.
        constexpr int kAnyGrid = 1 << 20;
        while (!stream.AtEnd()) {
            detail::ReadBudgetRecord(stream, width, false, record, kAnyGrid, kAnyGrid, kAnyGrid, false, nullptr);
            if (!PrintableLabel(record.Label)) return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool BudgetFileIsDoublePrecision(TArrayStream& stream)
{
    QUILLON_CHECK(stream.Position() == 0);
    struct Rewind {
        TArrayStream& s;
        ~Rewind() { s.Seek(0); }
    } rewind{stream};

    bool knownPair = false;
    std::string first, second;
    if (TrialRead(stream, 8, first)) {
        if (stream.AtEnd()) return true;
        if (TrialRead(stream, 8, second)) knownPair = IsLeadingPair(first, second);
    }

    stream.Seek(0);
    if (!TrialRead(stream, 4, first)) {
        if (knownPair) return true;
        throw EPrecisionReadError(std::string(kPrecisionReadMessage));
    }
    if (stream.AtEnd()) return false;
    if (!TrialRead(stream, 4, second)) {
        if (knownPair) return true;
        throw EPrecisionReadError(std::string(kPrecisionReadMessage));
    }
    // Both readings fit two records: only a known pair could tell, and then
    // the single reading fits too.
    if (knownPair) throw EPrecisionReadError(std::string(kPrecisionReadMessage));
    return false;
}

std::string BudgetPrecisionNotice(TBudgetPrecisionChoice choice)
{
    switch (choice) {
        case TBudgetPrecisionChoice::DontKnow:
            return std::string(kBudgetPrecisionGuess);
        case TBudgetPrecisionChoice::Huh:
            return std::string(kBudgetPrecisionExplanation) + std::string(kBudgetPrecisionGuess);
        default:
            return {};
    }
}

bool BudgetPrecisionChoiceIsDouble(TBudgetPrecisionChoice choice)
{
    return choice == TBudgetPrecisionChoice::Double;
}

bool GetBudgetPrecision(TArrayStream& stream, const TBudgetPrecisionPrompt& prompt)
{
    try {
        return BudgetFileIsDoublePrecision(stream);
    } catch (const EPrecisionReadError&) {
        // Before asking: a file that reads through to its end in exactly one
        // precision needs no answer.
        const bool single = HeadersRunToEnd(stream, 4);
        const bool dbl = HeadersRunToEnd(stream, 8);
        stream.Seek(0);
        if (single != dbl) return dbl;
        TBudgetPrecisionChoice choice = prompt.ask ? prompt.ask() : TBudgetPrecisionChoice::DontKnow;
        std::string notice = BudgetPrecisionNotice(choice);
        if (!notice.empty() && prompt.inform) prompt.inform(notice);
        return BudgetPrecisionChoiceIsDouble(choice);
    }
}

}  // namespace quillon
