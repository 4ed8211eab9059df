/*
 * Reads the budget blocks of a flow-model listing into TBudgetFile.Budgets, each block as a pair
 * whose first budget holds cumulative volumes and whose second holds rates. ReadAquilexBudgets
 * finds the time unit first, because every time lookup uses it, then appends main budgets, stream
 * tables, package budgets, SWI zone budgets and stream unsaturated-zone budgets in that order.
 * AquilexBudgetRank maps each title so made to a sort key. ReadAquilexListing starts a filtered
 * copy of the listing, reads the budgets from that copy while it is still being written, and on
 * any exception clears the reader, deletes the copy and rethrows.
 */
#include "budgets/reading/AquilexReader.h"

#include <algorithm>

#include "budgets/reading/BudgetText.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::string_view kSwiMarker = "VOLUMETRIC SWI ZONE BUDGET FOR ENTIRE MODEL";
constexpr std::string_view kStreamUnsatMarker =
    "VOLUMETRIC BUDGET FOR UNSATURATED ZONE BENEATH STREAMS AT END OF TIME STEP";

// One package budget kind: the marker text of its block line, the titles of its cumulative and
// rate budgets, and whether a STORAGE CHANGE total after IN - OUT becomes an extra out term.
struct PackageKind {
    std::string_view marker;
    const char* cumulativeTitle;
    const char* rateTitle;
    bool storageChange;
};

// In the order their budgets are appended.
constexpr PackageKind kPackages[] = {
    {"UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR  TIME STEP", "UZF Cumulative Budget", "UZF Budget Rates", true},
    {"VOLUMETRIC BUDGET FOR AGRICULTURAL FIELDS AT TIME STEP", "AG Cumulative Budget", "AG Budget Rates", false},
    {"SFR-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP", "SFR Cumulative Budget", "SFR Budget Rates", false},
    {"LAK-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP", "Lake Cumulative Budget", "Lake Budget Rates", false},
    {"WATER MOVER BUDGET FOR ENTIRE MODEL AT END OF TIME STEP", "MVR Cumulative Budget", "MVR Budget Rates", false},
    {"MAW-NT_WELL BUDGET FOR ENTIRE MODEL AT END OF TIME STEP", "MAW Cumulative Budget", "MAW Budget Rates", false},
    {"UZF-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP", "UZF Cumulative Budget", "UZF Budget Rates", true},
    {"VOLUMETRIC SURFACE WATER BUDGET FOR ENTIRE MODEL", "SWR Cumulative Budget", "SWR Budget Rates", true},
};

class AquilexParser {
public:
    // copy is set only when the reader has the file's own filtered copy open (same non-empty
    // name); only then can FindBlock skip kinds of block the copy lacks.
    AquilexParser(TBudgetFile& file) : r(file.LineReader), budgets(file.Budgets)
    {
        // Reading our own filtered copy: it knows which blocks it holds.
        if (!file.FilteredCopy.FileName().empty() && file.FilteredCopy.FileName() == r.FileName())
            copy = &file.FilteredCopy;
    }

    // The first line from `from` holding a block marker, or -1 at once when
    // the copy holds no such block.
    int FindBlock(std::string_view marker, int from)
    {
        if (copy && !copy->Holds(marker)) return -1;
        return r.FindLine(marker, from);
    }

    std::string ReadTimeUnit(const TTimeUnitQuery& ask, int& unitLine)
    {
        unitLine = r.FindLine("MODEL TIME UNIT IS", 0);
        if (unitLine >= 0) return std::string(Trim(TextAfter(r.GetLine(unitLine), "MODEL TIME UNIT IS")));
        return ask ? ask() : std::string();
    }

    void ReadMainBudgets(std::string_view marker, int from)
    {
        // The main marker is searched with FindLine, not FindBlock, so the copy's list of blocks
        // held is not consulted here.
        int line = r.FindLine(marker, from);
        while (line >= 0) {
            std::string text(r.GetLine(line));
            // A marker line containing "Please check the" yields no budget; the search resumes on
            // the line after it.
            if (text.find("Please check the") != std::string::npos) {
                line = r.FindLine(marker, line + 1);
                continue;
            }
            TBudgetPair pair = AddBudgetPair(budgets, "CUMULATIVE", "RATES");
            // The step lies between "TIME STEP" and "IN STRESS PERIOD", or, for a line such as
            // "TIME STEP 3, STRESS PERIOD 2", between "TIME STEP" and ", STRESS PERIOD"; rest is
            // then cut past the step text so the period is taken from after it.
            std::string step = TextBetween(text, "TIME STEP", "IN STRESS PERIOD");
            if (step.empty()) step = TextBetween(text, "TIME STEP", ", STRESS PERIOD");
            std::string_view rest = TextAfter(text, "TIME STEP");
            if (!step.empty()) {
                if (auto p = rest.find(step); p != std::string_view::npos) rest = rest.substr(p + step.size());
            }
            std::string period = TextBetween(rest, "STRESS PERIOD", "");
            SetStep(pair, period, step);
            int last = line;
            // Term sections are searched from two lines below the marker; last follows the
            // furthest line used so the next search starts beyond this block.
            int inOut = ReadSections(pair, line + 2, last);
            if (inOut >= 0) {
                // Percent discrepancy and time are searched from the line just before IN - OUT.
                last = std::max(last, inOut - 1);
                int pd = r.FindLine("PERCENT DISCREPANCY", inOut - 1);
                if (pd >= 0)
                    ReadTotal(pd, "PERCENT DISCREPANCY", pair.First->PercentDiscrepancy,
                              pair.Second->PercentDiscrepancy);
                int timeLine = ReadTime(pair, inOut - 1, true);
                if (timeLine >= 0) last = timeLine;
            }
            // Resuming after last keeps a block from being read twice.
            line = r.FindLine(marker, last + 1);
        }
    }

    void ReadStreamTables()
    {
        // Each stream table becomes one pair numbered in order of appearance: period "0" and step
        // "1", "2", and so on.
        int header = FindBlock(kStreamFlowHeader, 0);
        int number = 0;
        while (header >= 0) {
            ++number;
            TBudgetPair pair = AddBudgetPair(budgets, "Stream Flow", "Stream-Aquifer");
            SetStep(pair, "0", std::to_string(number));
            // Rows start four lines below the header and end at a blank line, a line reading only
            // "1", or the end of the file.
            int first = header + 4;
            int end = first;
            for (; end < r.LineCount(); ++end) {
                std::string_view t = Trim(r.GetLine(end));
                if (t.empty() || t == "1") break;
                std::string line(r.GetLine(end));
                // Segment and reach come from fixed column ranges; each row gives flow into and
                // out of the reach to the first budget and flow into the aquifer to the second.
                std::string prefix = "Segment: " + Columns(line, 37, 46) + "; Reach: " + Columns(line, 47, 56) + "; ";
                pair.First->AddIn(prefix + "FLOW INTO STREAM REACH", Columns(line, 65, 73));
                pair.First->AddOut(prefix + "FLOW OUT OF STREAM REACH", Columns(line, 96, 104));
                pair.Second->AddIn(prefix + "FLOW INTO AQUIFER", Columns(line, 79, 87));
            }
            int timeLine = -1;
            std::string time;
            // The time is searched from the last row, or from the first row line when the table is
            // empty; with no rows inside the file the time stays empty.
            if (first < r.LineCount()) timeLine = ReadListingTime(r, std::max(first, end - 1), unit, false, time);
            pair.First->Time = pair.Second->Time = time;
            // The next header is sought after the time line, or, when no time was found, after the
            // line that ended the rows.
            header = r.FindLine(kStreamFlowHeader, timeLine >= 0 ? timeLine + 1 : end + 1);
        }
    }

    void ReadPackageBudgets()
    {
        // Kinds are taken in table order, so every block of one kind is appended before any block
        // of the next kind.
        for (const auto& kind : kPackages) {
            int line = FindBlock(kind.marker, 0);
            while (line >= 0) {
                std::string text(r.GetLine(line));
                TBudgetPair pair = AddBudgetPair(budgets, kind.cumulativeTitle, kind.rateTitle);
                // The period follows "STRESS PERIOD"; the step lies between the kind's marker and
                // "STRESS PERIOD".
                SetStep(pair, TextBetween(text, "STRESS PERIOD", ""), TextBetween(text, kind.marker, "STRESS PERIOD"));
                int last = ReadPackageBlock(pair, line, kind.storageChange);
                line = r.FindLine(kind.marker, last + 1);
            }
        }
    }

    void ReadSwiBudgets()
    {
        // One full pass over the SWI blocks per zone, counting from 1; a block belongs to zone n
        // when the number after "ZONE" two lines below the marker is n. The loop stops at the
        // first zone with no block, so with zones 1, 2 and 4 present, zone 4 is never read.
        for (int zone = 1;; ++zone) {
            bool found = false;
            int line = FindBlock(kSwiMarker, 0);
            while (line >= 0) {
                int next = line + 1;
                if (line + 2 < r.LineCount()) {
                    std::string timeText(r.GetLine(line + 1));
                    int number = 0;
                    if (TryStrToInt(TextBetween(r.GetLine(line + 2), "ZONE", ""), number) && number == zone) {
                        found = true;
                        std::string z = std::to_string(zone);
                        TBudgetPair pair =
                            AddBudgetPair(budgets, "SWI Cumulative Budget Zone " + z, "SWI Budget Rates Zone " + z);
                        SetStep(pair, TextBetween(timeText, "IN STRESS PERIOD", ""),
                                TextBetween(timeText, "TIME STEP", "IN STRESS PERIOD"));
                        // A matched block is skipped as a whole; an unmatched one moves the search
                        // on by a single line.
                        next = ReadPackageBlock(pair, line + 2, false) + 1;
                    }
                }
                line = r.FindLine(kSwiMarker, next);
            }
            if (!found) break;
        }
    }

    void ReadStreamUnsatBudgets()
    {
        int line = FindBlock(kStreamUnsatMarker, 0);
        while (line >= 0) {
            std::string text(r.GetLine(line));
            TBudgetPair pair = AddBudgetPair(budgets, "Stream Unsat Zone Cum Bud", "Stream Unsat Zone Bud Rates");
            SetStep(pair, TextBetween(text, "STRESS PERIOD", ""),
                    TextBetween(text, kStreamUnsatMarker, "STRESS PERIOD"));
            int last = line;
            // The in terms are the lines from four below the marker up to TOTAL OUT; the TOTAL OUT
            // line itself is read as the only out item.
            int totalOut = r.FindLine("TOTAL OUT", line + 5);
            if (totalOut >= 0) {
                for (int i = line + 4; i < totalOut; ++i)
                    ReadTwoColumnTerm(r.GetLine(i), pair.First->InItems, pair.Second->InItems, true, false);
                ReadTwoColumnTerm(r.GetLine(totalOut), pair.First->OutItems, pair.Second->OutItems);
                last = totalOut;
                int inOut = r.FindLine("IN - OUT", totalOut + 1);
                if (inOut >= 0) {
                    ReadTotal(inOut, "IN - OUT", pair.First->InMinusOut, pair.Second->InMinusOut);
                    // From here on, percent discrepancy and time are searched from the line before
                    // IN - OUT, and last falls back to that line when no time is found.
                    last = inOut - 1;
                    int pd = r.FindLine("PERCENT DISCREPANCY", inOut - 1);
                    if (pd >= 0)
                        ReadTotal(pd, "PERCENT DISCREPANCY", pair.First->PercentDiscrepancy,
                                  pair.Second->PercentDiscrepancy);
                    int timeLine = ReadTime(pair, inOut - 1, false);
                    if (timeLine >= 0) last = timeLine;
                }
            }
            line = r.FindLine(kStreamUnsatMarker, last + 1);
        }
    }

    std::string unit;

private:
    static void SetStep(TBudgetPair pair, const std::string& period, const std::string& step)
    {
        pair.First->StressPeriod = pair.Second->StressPeriod = period;
        pair.First->TimeStep = pair.Second->TimeStep = step;
    }

    void ReadTotal(int line, std::string_view marker, std::string& first, std::string& second)
    {
        ReadTwoColumnTotal(std::string(r.GetLine(line)), marker, first, second);
    }

    // An existing Time is overwritten only when a time is found; the returned line is the one
    // ReadListingTime reports.
    int ReadTime(TBudgetPair pair, int from, bool trySimulationTime)
    {
        std::string time;
        int line = ReadListingTime(r, from, unit, trySimulationTime, time);
        if (!time.empty()) pair.First->Time = pair.Second->Time = time;
        return line;
    }

    // The "IN:" and "OUT:" sections and the "IN - OUT" line of a block whose
    // "IN:" is searched from inFrom. Returns the "IN - OUT" line or -1;
    // last becomes the last line found.
    int ReadSections(TBudgetPair pair, int inFrom, int& last)
    {
        // In terms run from the IN: line through the OUT: line, and out terms from the line after
        // OUT: up to IN - OUT. A missing marker returns -1 with last at the furthest marker found.
        int in = r.FindLine("IN:", inFrom);
        if (in < 0) return -1;
        last = std::max(last, in);
        int out = r.FindLine("OUT:", in + 1);
        if (out < 0) return -1;
        ReadTermLines(pair, in, out + 1, true);
        last = std::max(last, out);
        int inOut = r.FindLine("IN - OUT", out + 2);
        if (inOut < 0) return -1;
        ReadTermLines(pair, out + 1, inOut, false);
        ReadTotal(inOut, "IN - OUT", pair.First->InMinusOut, pair.Second->InMinusOut);
        last = std::max(last, inOut);
        return inOut;
    }

    // Term lines [from, to) of one side. A name printed again (one line per
    // package of a kind) is told apart by the package name printed after the
    // rate: "RCH (RCH-ZONE_2)".
    void ReadTermLines(TBudgetPair pair, int from, int to, bool in)
    {
        TBudgetItemList& cumulative = in ? pair.First->InItems : pair.First->OutItems;
        TBudgetItemList& rates = in ? pair.Second->InItems : pair.Second->OutItems;
        // Items of this side from start on are the ones added by this call; only these are renamed
        // below.
        const std::size_t start = cumulative.size();
        // The lines at once (copied only where they straddle two chunks).
        if (!r.GetLines(from, to, lines)) {
            copies.clear();
            for (int i = from; i < to; ++i) copies.emplace_back(r.GetLine(i));
            lines.assign(copies.begin(), copies.end());
        }
        // One allocation per list, of the size it needs (a term line has "=").
        std::size_t terms = 0;
        for (std::string_view line : lines) terms += line.find('=') != std::string_view::npos;
        cumulative.reserve(start + terms);
        rates.reserve(start + terms);
        std::vector<std::string> alternatives;
        alternatives.reserve(terms);
        // The same list of the budget before lends its names.
        const TBudgetItemList* before = nullptr;
        // The pair being read is the last two budgets, so the budget four back is the previous
        // pair's cumulative budget (with 6 budgets, index 2); its names are used only when its
        // title matches.
        if (budgets.size() >= 4 && budgets[budgets.size() - 4]->Title == pair.First->Title)
            before = in ? &budgets[budgets.size() - 4]->InItems : &budgets[budgets.size() - 4]->OutItems;
        std::string package;
        for (std::string_view line : lines)
            if (ReadTwoColumnTerm(line, cumulative, rates, true, true, &package, before))
                alternatives.push_back(package.empty() ? std::string()
                                                       : cumulative.back().Name.str() + " (" + package + ")");
        // Both lists are renamed from the same alternatives, so cumulative and rate names stay
        // equal.
        DistinguishRepeatedNames(cumulative, alternatives, start);
        DistinguishRepeatedNames(rates, alternatives, start);
    }

    // A package block counted from line; returns the last line found.
    int ReadPackageBlock(TBudgetPair pair, int line, bool storageChange)
    {
        int last = line;
        // Sections are searched from five lines below the marker; without IN - OUT the block ends
        // at the last marker found and has no totals or time.
        int inOut = ReadSections(pair, line + 5, last);
        if (inOut < 0) return last;
        if (storageChange) {
            // The storage-change total is searched from the IN - OUT line on and appended as an
            // out term to both budgets.
            int sc = r.FindLine("STORAGE CHANGE", inOut);
            if (sc >= 0) {
                std::string cum, rate;
                ReadTotal(sc, "STORAGE CHANGE", cum, rate);
                pair.First->AddOut("STORAGE CHANGE", cum);
                pair.Second->AddOut("STORAGE CHANGE", rate);
                last = std::max(last, sc);
            }
        }
        // The "=" in the marker restricts the match to the discrepancy line that carries values.
        int pd = r.FindLine("PERCENT DISCREPANCY =", inOut - 1);
        if (pd >= 0) {
            ReadTotal(pd, "PERCENT DISCREPANCY", pair.First->PercentDiscrepancy, pair.Second->PercentDiscrepancy);
            last = std::max(last, pd);
        }
        int timeLine = ReadTime(pair, inOut - 1, false);
        if (timeLine >= 0) last = std::max(last, timeLine);
        return last;
    }

    TLineReader& r;
    TBudgetList& budgets;
    TFilteredListingCopy* copy = nullptr;
    // The lines of the section being read, kept for the next.
    std::vector<std::string_view> lines;
    std::vector<std::string> copies;
};

}  // namespace

// Sort key for a budget title: 0 for main budgets, 1 for stream tables, 2 plus the kind's index
// for package budgets, 100 plus the zone for SWI budgets ("SWI Budget Rates Zone 3" gives 103),
// 1000100 for stream unsaturated-zone budgets and 1000101 for any other title.
int AquilexBudgetRank(std::string_view title)
{
    if (title == "CUMULATIVE" || title == "RATES") return 0;
    if (title == "Stream Flow" || title == "Stream-Aquifer") return 1;
    constexpr int kPackageRank = 2;
    for (std::size_t i = 0; i < std::size(kPackages); ++i)
        if (title == kPackages[i].cumulativeTitle || title == kPackages[i].rateTitle)
            return kPackageRank + static_cast<int>(i);
    constexpr int kSwiRank = 100;
    for (std::string_view stem : {"SWI Cumulative Budget Zone ", "SWI Budget Rates Zone "})
        if (title.substr(0, stem.size()) == stem) {
            int zone = 0;
            // Zones must be from 1 to 999999, so SWI keys stay below the stream unsaturated-zone
            // key; other zone text falls through to the remaining ranks.
            if (TryStrToInt(std::string(title.substr(stem.size())), zone) && zone > 0 && zone < 1000000)
                return kSwiRank + zone;
        }
    if (title == "Stream Unsat Zone Cum Bud" || title == "Stream Unsat Zone Bud Rates") return kSwiRank + 1000000;
    return kSwiRank + 1000001;
}

std::string ReadAquilexBudgets(TBudgetFile& file, std::string_view marker, const TTimeUnitQuery& askTimeUnit)
{
    AquilexParser parser(file);
    int unitLine = -1;
    parser.unit = parser.ReadTimeUnit(askTimeUnit, unitLine);
    parser.ReadMainBudgets(marker, std::max(unitLine, 0));
    parser.ReadStreamTables();
    parser.ReadPackageBudgets();
    parser.ReadSwiBudgets();
    parser.ReadStreamUnsatBudgets();
    // Names are made distinct over the whole list only after every kind of block has been
    // appended.
    DistinguishRepeatedNames(file.Budgets);
    file.TimeUnit = parser.unit;
    return parser.unit;
}

void ReadAquilexListing(TBudgetFile& file, const std::string& listing, std::string_view marker,
                        const TTimeUnitQuery& askTimeUnit, const Feedback* feedback)
{
    // The copy is made on a thread of its own while the budgets are read
    // from what it has kept so far; searches keep the feedback their caller lent.
    const Feedback* search = file.LineReader.SearchFeedback();
    file.LineReader.Clear();
    // The reader is cleared before the copy starts; the feedback passed in is used only when the
    // caller lent none.
    std::shared_ptr<TListingFeed> feed = file.FilteredCopy.Start(listing, marker);
    file.LineReader.SetFeedback(search ? search : feedback);
    try {
        // Opening the copy under its own name lets the parser recognise it and skip kinds of block
        // the copy does not hold.
        file.LineReader.OpenFeed(file.FilteredCopy.FileName(), feed);
        ReadAquilexBudgets(file, marker, askTimeUnit);
        file.FilteredCopy.Finish();
    } catch (...) {
        // Whatever stopped the read stops the copy too.
        file.LineReader.Clear();
        file.LineReader.SetFeedback(search);
        file.FilteredCopy.Delete();
        throw;
    }
    // The caller's feedback returns and the reader gives up its current chunk once the copy has
    // finished.
    file.LineReader.SetFeedback(search);
    file.LineReader.ReleaseChunk();
}

}  // namespace quillon
