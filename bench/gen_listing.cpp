// Writes large listings of realistic shape for the budget benchmarks: per
// time step a few thousand lines of printed arrays and solver output around
// the budget blocks the readers look for.
//
//   gen_listing aquilex|mt3d|pelix|streams <output file> <megabytes> [array rows]
//   gen_listing shape <output file> <megabytes> <budgets per GB> <terms> heads|chatter
//
// Array rows (default 2500) set how much output stands between the budgets
// of two time steps, and so the density of budgets: 2500 rows give a flow
// listing about 13,000 budgets per GB, 1000 rows about 26,000 (a budget every
// 77 KB, as dense as real listings of long runs with small grids). "streams"
// writes 365 time steps of a stream-flow table of 500 reaches (a zone of 1000
// terms) around the budgets.
//
// "shape" writes flow listings of a chosen density and width: budgets per GB
// as the readers count them (a printed budget is two: cumulative volumes and
// rates), terms as printed lines of the budget (IN and OUT terms, with the
// totals, "IN - OUT" and "PERCENT DISCREPANCY"; some names printed twice, as
// for two packages of one kind), and between budgets either long printed
// head and drawdown arrays ("heads") or many short lines of solver and output
// control chatter ("chatter").

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

void Append(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& s, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    s.append(line, std::size_t(n));
}

// A printed array of rows x 10 values, as the models print heads and
// concentrations, plus some solver chatter.
void PrintedArray(std::string& s, const char* title, int step, int rows)
{
    Append(s, "\n%30s%s IN LAYER   1 AT END OF TIME STEP %4d IN STRESS PERIOD    1\n", "", title, step);
    s += "  ---------------------------------------------------------------------------------------------------\n";
    for (int r = 0; r < rows; ++r) {
        Append(s, " %4d ", r % 1000 + 1);
        for (int c = 0; c < 10; ++c) Append(s, " %10.4f", 100.0 - 0.013 * r - 0.37 * c + 0.001 * step);
        s += '\n';
    }
    s += "\n MAXIMUM HEAD CHANGE FOR EACH ITERATION:\n\n    HEAD CHANGE   LAYER,ROW,COL\n";
    for (int i = 0; i < 40; ++i) Append(s, "   %10.4E  (  1, %3d, %3d)\n", 1.0 / (i + 1), i % 97 + 1, i % 53 + 1);
    s += " CELL-BY-CELL FLOW BUDGET FOR THIS STEP WILL BE SAVED ON UNIT   50\n";
}

void TwoColumn(std::string& s, const char* name, double cum, double rate)
{
    Append(s, " %20s = %16.4f     %20s = %16.4f\n", name, cum, name, rate);
}

void AquilexBudget(std::string& s, const char* marker, int step, bool package)
{
    if (package)
        Append(s, "  %s   %d, STRESS PERIOD    1\n", marker, step);
    else
        Append(s, "  %s AT END OF TIME STEP %4d IN STRESS PERIOD    1\n", marker, step);
    s += "  ------------------------------------------------------------------------------\n\n"
         "     CUMULATIVE VOLUMES      L**3       RATES FOR THIS TIME STEP      L**3/T\n"
         "     ------------------                 ------------------------\n\n"
         "           IN:                                      IN:\n"
         "           ---                                      ---\n";
    const char* terms[] = {"STORAGE", "CONSTANT HEAD", "WELLS", "RIVER LEAKAGE", "RECHARGE"};
    for (int i = 0; i < 5; ++i) TwoColumn(s, terms[i], 100.0 * step * (i + 1), 100.0 * (i + 1));
    TwoColumn(s, "TOTAL IN", 1500.0 * step, 1500.0);
    s += "\n          OUT:                                     OUT:\n          ----                                    "
         " ----\n";
    for (int i = 0; i < 5; ++i) TwoColumn(s, terms[i], 99.0 * step * (i + 1), 99.0 * (i + 1));
    TwoColumn(s, "TOTAL OUT", 1485.0 * step, 1485.0);
    s += "\n";
    TwoColumn(s, "IN - OUT", 15.0 * step, 15.0);
    if (package) TwoColumn(s, "STORAGE CHANGE", 1.0 * step, 1.0);
    s += "\n";
    TwoColumn(s, "PERCENT DISCREPANCY", 1.0, 1.0);
    s += "\n\n";
}

// The stream package's flow table: per reach the flows into and out of the
// reach and into the aquifer, in the columns the readers cut.
void StreamTable(std::string& s, int step, int reaches)
{
    s += "\n LAYER      ROW     COLUMN     STREAM    REACH      FLOW INTO    FLOW INTO      FLOW OUT OF\n"
         "                                  SEGMENT   NUMBER     STREAM REACH  AQUIFER       STREAM REACH\n\n\n";
    for (int r = 0; r < reaches; ++r) {
        // Columns 37-46 segment, 47-56 reach, 65-73 flow in, 79-87 aquifer, 96-104 flow out.
        char line[128];
        std::memset(line, ' ', sizeof line);
        auto put = [&](int first, int last, const char* text) {
            int width = last - first + 1, n = int(std::strlen(text));
            std::memcpy(line + first - 1 + (width - n), text, std::size_t(n));
        };
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d", 1);
        put(1, 6, buf);
        std::snprintf(buf, sizeof buf, "%d", r / 20 + 1);
        put(7, 15, buf);
        std::snprintf(buf, sizeof buf, "%d", r % 20 + 1);
        put(16, 26, buf);
        std::snprintf(buf, sizeof buf, "%d", r / 25 + 1);
        put(37, 46, buf);
        std::snprintf(buf, sizeof buf, "%d", r % 25 + 1);
        put(47, 56, buf);
        std::snprintf(buf, sizeof buf, "%.4f", 10.0 + r + 0.01 * step);
        put(65, 73, buf);
        std::snprintf(buf, sizeof buf, "%.4f", -0.5 - 0.001 * r);
        put(79, 87, buf);
        std::snprintf(buf, sizeof buf, "%.4f", 9.5 + r + 0.01 * step);
        put(96, 104, buf);
        s.append(line, 104);
        s += '\n';
    }
    s += "1\n";
}

// Term names as flow models print them; past the list, numbered package
// names. WELLS comes twice, as for two well packages.
std::string TermName(int i)
{
    static const char* names[] = {"STORAGE",      "CONSTANT HEAD",   "WELLS",    "DRAINS",         "RIVER LEAKAGE",
                                  "ET",           "HEAD DEP BOUNDS", "RECHARGE", "WELLS",          "STREAM LEAKAGE",
                                  "LAKE SEEPAGE", "UZF RECHARGE",    "GW ET",    "SURFACE LEAKAGE"};
    if (i < int(std::size(names))) return names[i];
    char name[32];
    std::snprintf(name, sizeof name, "DRN-%d", i + 1);
    return name;
}

// One budget of the whole model with `lines` printed lines (at least 5).
void ShapedBudget(std::string& s, int step, int lines)
{
    const int named = lines - 4;
    const int in = (named + 1) / 2, out = named / 2;
    Append(s, "  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP %4d IN STRESS PERIOD    1\n", step);
    s += "  ------------------------------------------------------------------------------\n\n"
         "     CUMULATIVE VOLUMES      L**3       RATES FOR THIS TIME STEP      L**3/T\n"
         "     ------------------                 ------------------------\n\n"
         "           IN:                                      IN:\n"
         "           ---                                      ---\n";
    for (int i = 0; i < in; ++i)
        TwoColumn(s, TermName(i).c_str(), 12.5 * step * (i + 1) + 0.0625 * i, 1.25 * (i + 1) + step * 1e-4);
    TwoColumn(s, "TOTAL IN", 1500.0 * step, 1500.0);
    s += "\n          OUT:                                     OUT:\n          ----                                    "
         " ----\n";
    for (int i = 0; i < out; ++i)
        TwoColumn(s, TermName(i).c_str(), 12.25 * step * (i + 1) + 0.03125 * i, 1.125 * (i + 1) + step * 1e-4);
    TwoColumn(s, "TOTAL OUT", 1485.0 * step, 1485.0);
    s += "\n";
    TwoColumn(s, "IN - OUT", 15.0 * step, 15.0);
    s += "\n";
    TwoColumn(s, "PERCENT DISCREPANCY", 1.0, 1.0);
    s += "\n\n";
}

// Output between two budgets until s holds `bytes`: printed arrays of heads
// and drawdowns (rows of ten values), or short lines of chatter.
void Filler(std::string& s, int step, std::size_t bytes, bool heads)
{
    // The rows are printed once and written again and again: the values
    // matter little to the reader, the bytes and lines do.
    static std::string headRows, drawdownRows, chatter;
    if (headRows.empty()) {
        for (int r = 0; r < 500; ++r) {
            Append(headRows, " %4d ", r + 1);
            Append(drawdownRows, " %4d ", r + 1);
            for (int c = 0; c < 10; ++c) {
                Append(headRows, " %10.4f", 100.0 - 0.013 * r - 0.37 * c);
                Append(drawdownRows, " %10.4f", 0.013 * r + 0.37 * c);
            }
            headRows += '\n';
            drawdownRows += '\n';
        }
        for (int i = 0; i < 200; ++i)
            Append(chatter, "   %10.4E  (%3d,%4d,%4d)\n", 1.0 / (i + 1), i % 9 + 1, i % 97 + 1, i % 53 + 1);
    }
    // Whole lines of `text` until s holds `bytes`.
    auto lines = [&](const std::string& text) {
        if (s.size() + text.size() <= bytes) {
            s += text;
            return;
        }
        const std::size_t end = text.find('\n', bytes > s.size() ? bytes - s.size() : 0);
        s.append(text, 0, end == std::string::npos ? text.size() : end + 1);
    };
    for (int part = 0; s.size() < bytes; ++part) {
        if (heads) {
            Append(s, "\n%30s%s IN LAYER %3d AT END OF TIME STEP %4d IN STRESS PERIOD    1\n", "",
                   part % 2 ? "DRAWDOWN" : "    HEAD", part / 2 + 1, step);
            s +=
                "  "
                "---------------------------------------------------------------------------------------------------\n";
            lines(part % 2 ? drawdownRows : headRows);
        } else {
            Append(s, " OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP %4d\n", step);
            lines(chatter);
        }
    }
}

void TimeSummary(std::string& s, int step)
{
    double days = step;
    Append(s, "          TIME SUMMARY AT END OF TIME STEP %4d IN STRESS PERIOD    1\n", step);
    s += "                    SECONDS     MINUTES      HOURS       DAYS        YEARS\n"
         "                    -----------------------------------------------------------\n";
    for (const char* what : {"   TIME STEP LENGTH", " STRESS PERIOD TIME", "         TOTAL TIME"})
        Append(s, "%s %11.5G %11.5G %11.5G %11.5G %11.5G\n", what, days * 86400, days * 1440, days * 24, days,
               days / 365.25);
    s += "1\n";
}

void Mt3dBlock(std::string& s, int component, int step)
{
    Append(s, "\n                        >>>FOR COMPONENT NO. %2d<<<\n\n", component);
    Append(s, "   TOTAL ELAPSED TIME SINCE BEGINNING OF SIMULATION =   %.5f DAYS\n", 10.0 * step);
    s += "   .....................................................................\n\n";
    Append(s,
           "                         CUMMULATIVE MASS BUDGETS AT END OF TRANSPORT STEP    1, TIME STEP %4d, "
           "STRESS PERIOD    1\n",
           step);
    s += "                         ---------------------------------------------------------------------------\n\n"
         "                                              IN                           OUT\n"
         "                                       ----------------             ----------------\n";
    const char* terms[] = {"CONSTANT CONCENTRATION", "CONSTANT HEAD", "WELLS", "RECHARGE", "MASS STORAGE (SOLUTE)"};
    for (int i = 0; i < 5; ++i)
        Append(s, "%38s:%16.6f%12s%16.6f\n", terms[i], 10.0 * step * (i + 1), "", -9.0 * step * (i + 1));
    s += "   ---------------------------------------------------------------------------\n";
    Append(s, "%38s:%16.6f KG     %12.6f KG \n\n", "[TOTAL]", 150.0 * step, -135.0 * step);
    Append(s, "                          NET (IN - OUT):  %.6f\n", 15.0 * step);
    Append(s, "                   DISCREPANCY (PERCENT):  %.6f\n\n", 10.5);
}

void PelixBlock(std::string& s, int step)
{
    s += "\n                  SOLUTE BUDGET AND MASS BALANCE FOR TRANSPORT SUBGRID\n"
         "   VALUES CALCULATED AT END OF:\n            STRESS PERIOD    1 OUT OF    1\n";
    Append(s, "            FLOW TIME STEP %4d OUT OF 9999\n            TRANSPORT TIME INCREMENT    1 OUT OF    1\n\n",
           step);
    Append(s, "  ELAPSED TIME = %.4E\n\n  CHANGE IN MASS STORED = %.4E\n\n", 100.0 * step, 5.0 * step);
    s += "            CUMULATIVE SOLUTE MASS  (L**3)(M/VOL)\n             IN:\n             ---\n";
    for (const char* t : {"DECAY", "BOUNDARIES", "SOURCES"}) Append(s, "              %-26s= %.4E\n", t, 2.0 * step);
    s += "             OUT:\n             ----\n";
    for (const char* t : {"BOUNDARIES", "SINKS"}) Append(s, "              %-26s= %.4E\n", t, -1.0 * step);
    Append(s,
           "              SOURCE-TERM DECAY         = %.4E\n              RESIDUAL                  = %.4E\n"
           "              PERCENT DISCREPANCY       = %.4E  RELATIVE TO MASS FLUX IN\n\n",
           0.0, 2.0 * step, 33.3);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind == "shape" ? argc != 7 : argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: %s aquilex|mt3d|pelix|streams <output file> <megabytes> [array rows]\n"
                     "       %s shape <output file> <megabytes> <budgets per GB> <terms> heads|chatter\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int rows = kind != "shape" && argc == 5 ? std::atoi(argv[4]) : 2500;
    // A printed budget counts as two (cumulative volumes and rates).
    const long long budgetBytes = kind == "shape" ? 2 * (1LL << 30) / std::max(1LL, std::atoll(argv[4])) : 0;
    const int terms = kind == "shape" ? std::max(5, std::atoi(argv[5])) : 0;
    const bool heads = kind == "shape" && std::string(argv[6]) == "heads";
    long long target = std::atoll(argv[3]) * 1024LL * 1024LL;
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    long long written = 0;
    std::string s;
    if (kind == "aquilex" || kind == "streams" || kind == "shape")
        s += "                                  AQUILEX-2005\n MODEL TIME UNIT IS DAYS\n\n";
    for (int step = 1; written < target; ++step) {
        if (kind == "streams") {
            if (step > 365) break;
            PrintedArray(s, "HEAD", step, rows);
            StreamTable(s, step, 500);
            AquilexBudget(s, "VOLUMETRIC BUDGET FOR ENTIRE MODEL", step, false);
            TimeSummary(s, step);
        } else if (kind == "shape") {
            ShapedBudget(s, step, terms);
            TimeSummary(s, step);
            Filler(s, step, std::size_t(std::max(0LL, budgetBytes * step - written)), heads);
        } else if (kind == "aquilex") {
            PrintedArray(s, "HEAD", step, rows);
            AquilexBudget(s, "UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR  TIME STEP", step, true);
            AquilexBudget(s, "VOLUMETRIC BUDGET FOR ENTIRE MODEL", step, false);
            TimeSummary(s, step);
        } else if (kind == "mt3d") {
            PrintedArray(s, "CONCENTRATION", step, rows);
            Mt3dBlock(s, 1, step);
            Mt3dBlock(s, 2, step);
        } else if (kind == "pelix") {
            PrintedArray(s, "CONCENTRATION", step, rows);
            PelixBlock(s, step);
        } else {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        }
        if (std::fwrite(s.data(), 1, s.size(), out) != s.size()) {
            std::perror(argv[2]);
            return 1;
        }
        written += (long long)s.size();
        s.clear();
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
