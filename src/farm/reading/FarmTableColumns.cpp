/*
 * Classifies the columns of a per-ID farm or stream table by comparing whole normalised names
 * against fixed lists, and turns ISO dates into day counts. FarmColumnKey is the one normalisation
 * every test goes through, so the lists hold only capitals joined by "-" with units dropped.
 * PickFarmTableColumns runs these tests over a header to choose one time column, one date column,
 * every ID column and, among those, the ones that name a series. IsoDateToDays stands apart from
 * the column tests.
 */
#include "farm/reading/FarmTableColumns.h"

#include <algorithm>
#include <charconv>

#include "common/TextUtil.h"

namespace quillon {

namespace {

// Only an exact match of the whole key counts, never a prefix or a part.
bool OneOf(const std::string& key, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), key) != names.end();
}

// Splits on "-" and drops empty pieces, so "FARM--ID" gives {"FARM", "ID"} and a key of only
// dashes gives nothing.
std::vector<std::string> Parts(const std::string& key)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : key) {
        if (c == '-') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// The kinds of ID a key names; the well or reach is finer than the farm or segment.
bool IsWellId(const std::string& key)
{
    return OneOf(key, {"FWELL", "FWELL-ID", "WELLID", "WELL-ID", "FARM-WELL", "FARM-WELL-ID", "FWID", "WELL"});
}
bool IsFarmId(const std::string& key)
{
    return OneOf(key, {"FID", "FARM", "FARM-ID", "FARMID"});
}

}  // namespace

std::string FarmColumnKey(std::string_view name)
{
    std::string key = UpperCase(Trim(name));
    for (char& c : key)
        if (c == '_' || c == '.' || c == ' ') c = '-';
    // A unit after the name: "SIMTIME(DAYS)", "RATE[L3/T]"; a name that is
    // only a bracket stays.
    const std::size_t open = key.find_first_of("[(");
    // The check open > 0 keeps a key that starts with a bracket, such as "(DAYS)", from being cut
    // to nothing. A key holding DISCREPANCY keeps its bracket too, so "Q_Discrepancy[%]" becomes
    // "Q-DISCREPANCY[%]".
    if (open != std::string::npos && open > 0 && key.find("DISCREPANCY") == std::string::npos) key.erase(open);
    while (!key.empty() && key.back() == '-') key.pop_back();
    // The trailing dash comes from a space before a unit: "simtime (days)" becomes
    // "SIMTIME-(DAYS)", is cut to "SIMTIME-", and is returned as "SIMTIME".
    return key;
}

bool IsTimeColumnName(std::string_view name)
{
    const std::string key = FarmColumnKey(name);
    return OneOf(key, {"TIME", "TOTIM", "SIMTIME", "SIM-TIME", "TOTAL-TIME", "ELAPSED-TIME", "TIME-ELAPSED", "DAYS",
                       "DYEAR", "DECIMAL-YEAR", "DEC-YEAR", "SIMULATION-TIME"});
}

bool IsDateColumnName(std::string_view name)
{
    const std::string key = FarmColumnKey(name);
    if (key == "DATE") return true;
    // Only two-part keys count, so "DATE-OF-START" is no date.
    const auto parts = Parts(key);
    return parts.size() == 2 && (parts[0] == "DATE" || parts[1] == "DATE");  // DATE-START, START-DATE, DATE-END
}

bool IsIdColumnName(std::string_view name)
{
    const std::string key = FarmColumnKey(name);
    if (IsWellId(key) || IsFarmId(key)) return true;
    if (OneOf(key,
              {"ID",   "WBS",    "WBS-ID",     "SEG",      "SEGMENT", "ISEG", "NSEG",    "RCH",       "REACH",
               "IRCH", "IREACH", "SEGMENT-ID", "REACH-ID", "SFR-ID",  "CROP", "CROP-ID", "SOIL",      "SOIL-ID",
               "LAKE", "LAK",    "LAKE-ID",    "UNIT",     "UNIT-ID", "ZONE", "ZONE-ID", "SUBREGION", "SUBREGION-ID"}))
        return true;
    // "FARM-WELL-ID", "WBS-ID": a separate word "ID" (never a part of one, as in "GRID").
    const auto parts = Parts(key);
    // This catches ID names missing from the list, such as "CELL-ID" or "WELL-NO-ID".
    return parts.size() >= 2 && std::find(parts.begin(), parts.end(), "ID") != parts.end();
}

bool IsPlacementColumnName(std::string_view name)
{
    const std::string key = FarmColumnKey(name);
    return OneOf(key,
                 {"PER",    "STP", "KPER", "KSTP", "PERIOD", "STEP", "SP",   "TS",   "LAY",  "LAYER", "ROW",   "COL",
                  "COLUMN", "K",   "I",    "J",    "IROW",   "ICOL", "ILAY", "GRID", "NODE", "CELL",  "ACTIVE"});
}

TFarmTableColumns PickFarmTableColumns(const std::vector<std::string>& names)
{
    TFarmTableColumns c;
    // The model's own clock first, then days, then decimal years.
    static const std::string_view kTimeOrder[] = {"TOTIM",      "SIMTIME",      "SIM-TIME",     "TIME",
                                                  "TOTAL-TIME", "ELAPSED-TIME", "TIME-ELAPSED", "SIMULATION-TIME",
                                                  "DAYS",       "DYEAR",        "DECIMAL-YEAR", "DEC-YEAR"};
    for (std::string_view wanted : kTimeOrder) {
        // Each preferred name is sought across all columns before the next one is tried. A header
        // "TIME, TOTIM" therefore picks TOTIM (index 1), and among repeated names the first wins.
        for (std::size_t i = 0; i < names.size() && c.Time == kNoColumn; ++i)
            if (FarmColumnKey(names[i]) == wanted) c.Time = i;
        if (c.Time != kNoColumn) break;
    }
    // "DATE-START" wins over any earlier date-like column: "DATE-END, DATE-START" gives Date = 1.
    // Only without it does the first column that IsDateColumnName accepts become the date.
    for (std::size_t i = 0; i < names.size() && c.Date == kNoColumn; ++i)
        if (FarmColumnKey(names[i]) == "DATE-START") c.Date = i;
    for (std::size_t i = 0; i < names.size() && c.Date == kNoColumn; ++i)
        if (IsDateColumnName(names[i])) c.Date = i;

    // If any ID column is a well ID, the farm ID columns stay in Ids only. So "FID, FWELL" gives
    // Ids {0, 1} and Keys {1}, while without a well every ID column is also a key, in file order.
    bool well = false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (IsIdColumnName(names[i])) {
            c.Ids.push_back(i);
            well = well || IsWellId(FarmColumnKey(names[i]));
        }
    // A well belongs to one farm: the well names its series.
    for (std::size_t i : c.Ids)
        if (!(well && IsFarmId(FarmColumnKey(names[i])))) c.Keys.push_back(i);
    return c;
}

bool IsoDateToDays(std::string_view text, double& days)
{
    text = Trim(text);
    int y = 0, m = 0, d = 0;
    // Reads exactly len characters at `at` as an int and fails if the field runs past the text or
    // is not wholly the number.
    auto number = [&](std::size_t at, std::size_t len, int& out) {
        if (at + len > text.size()) return false;
        const char* b = text.data() + at;
        auto [p, ec] = std::from_chars(b, b + len, out);
        return ec == std::errc() && p == b + len;
    };
    // The first ten characters must be YYYY-MM-DD, with the month in 1..12 and the day in 1..31.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !number(0, 4, y) || !number(5, 2, m) ||
        !number(8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    double fraction = 0;
    if (text.size() > 10) {
        // After a "T" or space, the hour is required, while minutes and seconds are read only when
        // the text reaches them. For example, "2010-01-01T12:00:00" gives a fraction of 0.5.
        if (text[10] != 'T' && text[10] != ' ') return false;
        int hh = 0, mm = 0, ss = 0;
        if (!number(11, 2, hh)) return false;
        if (text.size() >= 16 && !number(14, 2, mm)) return false;
        if (text.size() >= 19 && !number(17, 2, ss)) return false;
        fraction = (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
    }
    // Days from civil (proleptic Gregorian).
    y -= m <= 2;
    // This rounds the era down for negative years, which integer division alone would round toward
    // zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    days = double(era) * 146097.0 + double(doe) - 719468.0 + fraction;
    return true;
}

}  // namespace quillon
