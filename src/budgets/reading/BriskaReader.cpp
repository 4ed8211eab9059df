/*
 * Reads the listing's summary volumetric budgets, already indexed line by line, into pairs of
 * cumulative and rate budgets appended to file.Budgets. Each marker line is followed by a date
 * line and a step line. The terms run from the IN line to the overall error line, then come the
 * totals, and the next marker is sought past the last line used. Repeated term names are made
 * distinct at the end.
 */
#include <algorithm>

#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextUtil.h"

namespace quillon {

// Counts days from 30 December 1899 (day 0) to a valid date, so 1 January 1970 gives 25569. Years
// outside 1 to 9999, or days past the month's end (29 February only in leap years), raise
// EConvertError.
int DayNumber(int year, int month, int day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        throw EConvertError("Invalid argument to date encode: " + std::to_string(month) + " " + std::to_string(day) +
                            " " + std::to_string(year));
    // Days from the civil calendar (proleptic Gregorian), shifted so that
    // 30 December 1899 is day 0.
    int y = year - (month <= 2 ? 1 : 0);
    int era = y / 400;
    int yoe = y - era * 400;
    int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Example: 1 January 1970 counts as month 13 of 1969, giving era 4, yoe 369, doy 306 and doe
    // 135080; then 4*146097 + 135080 - 719468 = 0.
    int daysFrom1970 = era * 146097 + doe - 719468;
    return daysFrom1970 + 25569;
}

namespace {

void ReadTerms(TLineReader& r, int from, int to, TBudgetItemList& cumulative, TBudgetItemList& rates)
{
    std::size_t first = cumulative.size();
    for (int i = from; i < to; ++i) ReadTwoColumnTerm(r.GetLine(i), cumulative, rates, true, false);
    // Rates are indexed by the positions of the cumulative items, so the two lists must grow
    // together term by term. Blank values among the new terms become "0".
    for (std::size_t j = first; j < cumulative.size(); ++j) {
        if (cumulative[j].Value.empty()) cumulative[j].Value = "0";
        if (rates[j].Value.empty()) rates[j].Value = "0";
    }
}

}  // namespace

void ReadBriskaListing(TBudgetFile& file)
{
    TLineReader& r = file.LineReader;
    constexpr std::string_view kMarker = "SUMMARY VOLUMETRIC BUDGET FOR BRISKA";
    int b = r.FindLine(kMarker, 0);
    while (b >= 0) {
        TBudgetPair pair = AddBudgetPair(file.Budgets, "CUMULATIVE", "RATES");
        std::string date;
        if (b + 2 < r.LineCount()) {
            date = TextBetween(r.GetLine(b + 1), "DATE:", "CUMULATIVE TIME STEP:");
            std::string line(r.GetLine(b + 2));
            for (TBudget* budget : {pair.First, pair.Second}) {
                budget->StressPeriod = TextBetween(line, "AQUILEX STRESS PERIOD", "CURRENT TIME STEP:");
                budget->TimeStep = TextBetween(line, "CURRENT TIME STEP:", "ITERATIONS:");
            }
        }
        auto words = SplitWords(date);
        // A date of three words is read as month, day and year; a bad one is reported at the date
        // line. Any other date leaves the time empty.
        if (words.size() == 3) {
            try {
                int month = StrToInt(words[0]);
                int day = StrToInt(words[1]);
                int year = StrToInt(words[2]);
                pair.First->Time = pair.Second->Time = FloatToStrG15(DayNumber(year, month, day));
            } catch (const EConvertError& e) {
                RaiseConvertErrorAt(e.what(), r, b + 1);
            }
        }
        int last = b;
        int in = r.FindLine("IN", b + 4);
        int out = in < 0 ? -1 : r.FindLine("OUT", in + 1);
        if (out >= 0) {
            ReadTerms(r, in, out + 1, pair.First->InItems, pair.Second->InItems);
            last = out;
            int error = r.FindLine("OVERALL BUDGET ERROR", out + 2);
            if (error >= 0) {
                ReadTerms(r, out + 1, error, pair.First->OutItems, pair.Second->OutItems);
                ReadTwoColumnTotal(std::string(r.GetLine(error)), "OVERALL BUDGET ERROR", pair.First->InMinusOut,
                                   pair.Second->InMinusOut);
                last = error;
                // The discrepancy line is searched from the line before the error line, so last
                // takes the later of the two.
                int pd = r.FindLine("PERCENT DISCREPANCY", error - 1);
                if (pd >= 0) {
                    ReadTwoColumnTotal(std::string(r.GetLine(pd)), "PERCENT DISCREPANCY",
                                       pair.First->PercentDiscrepancy, pair.Second->PercentDiscrepancy);
                    last = std::max(last, pd);
                }
            }
        }
        b = r.FindLine(kMarker, last + 1);
    }
    DistinguishRepeatedNames(file.Budgets);
}

}  // namespace quillon
