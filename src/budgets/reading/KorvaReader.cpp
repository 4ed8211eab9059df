/*
 * Reads KORVA balance listings. Each time step opened by kStepMarker gives rate and amount budgets
 * for flow and for up to two of heat or solute, then step totals, cumulative budgets and
 * cumulative boundary flows. KorvaParser walks the lines by number, with m_pos as the position
 * shared by its methods: ReadStep calls ReadRateAmount and ReadBlock in listing order, and each
 * leaves m_pos past what it read. The budgets of a step are gathered in m_step so that Read can
 * stamp them afterwards with the step number and time. DistinguishRepeatedNames then runs over the
 * whole list.
 */
#include <vector>

#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

constexpr std::string_view kStepMarker = "Output at End of Time Step No.";

// A term line: name, a run of dots, a value with its unit in parentheses
// and, in some sections, a second value with its unit.
struct KorvaTerm {
    std::string name;
    std::string rest;  // after the name, leading dots removed
    std::string first;
    std::string second;
};

bool ParseTerm(std::string_view line, KorvaTerm& term)
{
    auto dots = line.find("..");
    if (dots == std::string_view::npos) return false;
    term.name = std::string(Trim(line.substr(0, dots)));
    term.rest = std::string(Trim(StripLeadingDots(line.substr(dots))));
    // first is the text before the first "(", or the whole rest when there is none; second lies
    // between the first ")" and the next "(". Example: "Wells ....... 1.5 (kg/s) 3.0 (kg)" gives
    // name "Wells", first "1.5" and second "3.0".
    term.first = term.rest.find('(') == std::string::npos ? term.rest : TextBetween(term.rest, "", "(");
    term.second = TextBetween(term.rest, ")", "(");
    return true;
}

class KorvaParser {
public:
    KorvaParser(TBudgetFile& file) : r(file.LineReader), budgets(file.Budgets) {}

    void Read()
    {
        int m = r.FindLine(kStepMarker, 0);
        while (m >= 0) {
            m_step.clear();
            bool finished = ReadStep(m);
            std::string step = TextBetween(r.GetLine(m), kStepMarker, "***");
            std::string time;
            // The time is read two lines below the marker, between "Time" plus 55 dots and "(";
            // with no such line, time stays empty.
            if (m + 2 < r.LineCount()) time = TextBetween(r.GetLine(m + 2), "Time " + std::string(55, '.'), "(");
            for (TBudget* b : m_step) {
                b->TimeStep = step;
                b->Time = time;
            }
            if (finished) return;
            // The next marker is searched from m_pos, where ReadStep stopped.
            m = r.FindLine(kStepMarker, m_pos);
        }
    }

private:
    bool Empty(int i) { return Trim(r.GetLine(i)).empty(); }
    bool Contains(int i, std::string_view text) { return r.GetLine(i).find(text) != std::string_view::npos; }
    int SkipEmpty(int i)
    {
        while (i < r.LineCount() && Empty(i)) ++i;
        return i;
    }
    TBudget* Add(const std::string& title)
    {
        TBudget* b = AddBudget(budgets, title);
        m_step.push_back(b);
        return b;
    }

    // A rates/amounts block from line `from` through the "imbalance" line.
    void ReadRateAmount(const std::string& kind, int from, int imbalance)
    {
        TBudget* rates = Add("KORVA " + kind + " Budget - Rates");
        TBudget* amounts = Add("KORVA " + kind + " Budget - Amounts");
        KorvaTerm term;
        for (int i = from; i <= imbalance; ++i) {
            if (!ParseTerm(r.GetLine(i), term)) continue;
            rates->AddIn(term.name + " rate", term.first);
            amounts->AddIn(term.name + " amount", term.second);
        }
        // The line after "imbalance" holds the discrepancy; its whole rest is kept.
        if (imbalance + 1 < r.LineCount() && ParseTerm(r.GetLine(imbalance + 1), term))
            amounts->PercentDiscrepancy = term.rest;
    }

    // Term lines from m_pos to the next empty line (or, with a stop text, to
    // the line holding it, whose value becomes the discrepancy).
    void ReadBlock(const std::string& title, bool subHeadings, std::string_view dropPrefix, std::string_view stop = {})
    {
        TBudget* b = Add(title);
        std::string heading;
        KorvaTerm term;
        for (; m_pos < r.LineCount(); ++m_pos) {
            std::string line(r.GetLine(m_pos));
            // Without a stop text, the block ends at the first empty line. With one, it ends at
            // the line holding that text, and empty lines before it are skipped.
            if (stop.empty() ? Trim(line).empty() : line.find(stop) != std::string::npos) break;
            // A step marker or "Job Completed" ends the block too. stop is cleared so that this
            // line is not taken as the discrepancy line and m_pos stays on it for the caller.
            if (line.find(kStepMarker) != std::string::npos || line.find("Job Completed") != std::string::npos) {
                stop = {};
                break;
            }
            if (!stop.empty() && m_pos > 0 && Trim(line).empty()) continue;
            if (!ParseTerm(line, term)) {
                // A non-term line is remembered as a heading, and it prefixes only the next term's
                // name.
                if (subHeadings && !Trim(line).empty()) heading = std::string(Trim(line));
                continue;
            }
            std::string name = term.name;
            // rfind at position 0 tests whether the name starts with dropPrefix.
            if (!dropPrefix.empty() && name.rfind(dropPrefix, 0) == 0) name.erase(0, dropPrefix.size());
            if (subHeadings && !heading.empty()) {
                name = heading + " " + name;
                heading.clear();
            }
            b->AddIn(name, term.first);
        }
        if (!stop.empty() && m_pos < r.LineCount()) {
            if (ParseTerm(r.GetLine(m_pos), term)) b->PercentDiscrepancy = term.rest;
            ++m_pos;
        }
    }

    // One time step; true when "Job Completed" ends the reading.
    bool ReadStep(int m)
    {
        m_pos = m + 1;
        // The flow block starts at m + 7. When no "imbalance" line follows, the step is treated as
        // the last one.
        int imbalance = r.FindLine("imbalance", m + 8);
        if (imbalance < 0) return true;
        ReadRateAmount("Flow", m + 7, imbalance);
        m_pos = imbalance + 1;
        int amounts = r.FindLine("Amounts", imbalance + 1);
        int previous = imbalance;
        for (int k = 0; k < 2; ++k) {
            // Up to two more blocks begin three lines after the previous imbalance. An imbalance
            // found past the "Amounts" line belongs to later sections and ends the loop. Only the
            // first of these blocks can be heat.
            int next = r.FindLine("imbalance", previous + 3);
            if (next < 0 || (amounts >= 0 && next > amounts)) break;
            int first = previous + 3;
            ReadRateAmount(k == 0 && Contains(first, "Heat") ? "Heat" : "Solute", first, next);
            previous = next;
            m_pos = next + 1;
        }
        // Without an "Amounts" line no totals follow, and reading ends.
        if (amounts < 0) return true;

        // Step totals.
        m_pos = SkipEmpty(amounts + 1);
        ReadBlock("KORVA Flow Budget - Step Totals", false, "Step total ");
        for (int k = 0; k < 2; ++k) {
            m_pos = SkipEmpty(m_pos);
            if (m_pos >= r.LineCount() || Contains(m_pos, "Cumulative Summary")) break;
            bool heat = k == 0 && Contains(m_pos, "specified T");
            ReadBlock(heat ? "KORVA Heat Budget - Step Totals" : "KORVA Solute Budget - Step Totals", true,
                      "Step total ");
        }

        // Cumulative budgets.
        int cumulative = r.FindLine("Amounts", m_pos);
        if (cumulative < 0) return true;
        m_pos = SkipEmpty(cumulative + 1);
        ReadBlock("KORVA Flow Budget - Cumulative", false, {}, "Fractional");
        for (int k = 0; k < 2; ++k) {
            m_pos = SkipEmpty(m_pos);
            if (m_pos >= r.LineCount() || Contains(m_pos, "Cumulative")) break;
            bool heat = k == 0 && Contains(m_pos, "Heat");
            ReadBlock(heat ? "KORVA Heat Budget - Cumulative" : "KORVA Solute Budget - Cumulative", true, {},
                      "Fractional");
        }

        // Cumulative flows through the boundaries.
        m_pos = SkipEmpty(m_pos);
        if (m_pos >= r.LineCount()) return true;
        ReadBlock("KORVA Flow Boundaries - Cumulative", true, "Cumulative ");
        for (int k = 0; k < 2; ++k) {
            m_pos = SkipEmpty(m_pos);
            if (m_pos >= r.LineCount() || Contains(m_pos, "Job Completed")) return true;
            if (Contains(m_pos, kStepMarker)) break;
            bool heat = k == 0 && Contains(m_pos, "specified T");
            ReadBlock(heat ? "KORVA Heat Boundaries - Cumulative" : "KORVA Solute Boundaries - Cumulative", true,
                      "Cumulative ");
        }
        m_pos = SkipEmpty(m_pos);
        // True only when "Job Completed" follows; otherwise Read searches the next step from
        // m_pos.
        return m_pos < r.LineCount() && Contains(m_pos, "Job Completed");
    }

    TLineReader& r;
    TBudgetList& budgets;
    std::vector<TBudget*> m_step;
    int m_pos = 0;
};

}  // namespace

void ReadKorvaBalance(TBudgetFile& file)
{
    KorvaParser(file).Read();
    DistinguishRepeatedNames(file.Budgets);
}

}  // namespace quillon
