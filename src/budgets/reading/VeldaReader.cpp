/*
 * Reads the VELDA solute, fluid-mass and energy budgets from a listing already indexed by the
 * file's line reader, one pass per kind, adding one budget for each heading found. The 09.97
 * reader takes a value and a name from every matching line inside a budget. The newer reader looks
 * for its kind's fixed labels in order, then for the two balance-error lines. Both bound each
 * budget with TNextBudget, so nothing is taken from the next budget of any kind, and both make
 * repeated item names distinct once all passes are done.
 */
#include <algorithm>

#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "budgets/reading/VeldaNames.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// Letter-spaced headings; SourceSniff takes the same ones as the mark of a VELDA 09.97 listing.
constexpr std::string_view kSoluteMarker = "S O L U T E   B U D G E T";
constexpr std::string_view kMassMarker = "F L U I D   M A S S   B U D G E T";
constexpr std::string_view kEnergyMarker = "E N E R G Y   B U D G E T";

struct OldPass {
    std::string_view marker;
    const char* title;
    std::string_view endMarker;
    std::vector<std::string_view> termWords;
};

struct NewPass {
    std::string_view marker;
    const char* title;
    const std::vector<TVeldaLabel>& labels;
    std::string_view absoluteError;
    std::string_view relativeError;
};

// The first line after a given line that starts a budget of any of the three
// kinds, or the line count: a budget never reaches into the next one,
// whatever its kind. Lines found are remembered, so that a kind the file does
// not print is searched for once, not once per budget.
class TNextBudget {
public:
    explicit TNextBudget(TLineReader& r) : m_r(r) {}
    int After(int line)
    {
        static constexpr std::string_view kMarkers[3] = {kSoluteMarker, kMassMarker, kEnergyMarker};
        int next = m_r.LineCount();
        for (int k = 0; k < 3; ++k) {
            if (m_found[k] != kNone && m_found[k] <= line) {
                m_found[k] = m_r.FindLine(kMarkers[k], line + 1);
                if (m_found[k] < 0) m_found[k] = kNone;
            }
            if (m_found[k] != kNone) next = std::min(next, m_found[k]);
        }
        return next;
    }

private:
    static constexpr int kNone = -2;  // no such budget after the last search
    TLineReader& m_r;
    int m_found[3] = {-1, -1, -1};  // -1: not searched yet
};

}  // namespace

void ReadVeldaOldListing(TBudgetFile& file)
{
    TLineReader& r = file.LineReader;
    const OldPass passes[] = {
        {kSoluteMarker, "VELDA Solute Budget", "SOLUTE SOURCES OR SINKS", {"NET"}},
        {kMassMarker, "VELDA Mass Budget", "FLUID SOURCES OR SINKS", {"RATE OF", "TOTAL OF"}},
        {kEnergyMarker, "VELDA Energy Budget", "ENERGY SOURCES OR SINKS", {"NET"}},
    };
    for (const auto& pass : passes) {
        TNextBudget nextBudget(r);
        int a = r.FindLine(pass.marker, 0);
        while (a >= 0) {
            TBudget* budget = AddBudget(file.Budgets, pass.title);
            budget->TimeStep = TextBetween(r.GetLine(a), "TIME STEP", ",");
            int next = r.FindLine(pass.marker, a + 1);
            // Without its end line a budget runs to the next budget of any
            // kind (or the end of the file).
            const int limit = nextBudget.After(a);
            int end = r.FindLine(pass.endMarker, a + 2);
            if (end < 0 || end > limit) end = limit;
            for (int i = a + 1; i < end; ++i) {
                std::string line(r.GetLine(i));
                for (std::string_view word : pass.termWords) {
                    // A line holding a term word gives a value from the text before the word and a
                    // name from the word to the end. "1.5E-03  NET RATE OF INCREASE(+)/DECREASE(-)
                    // OF ADSORBATE" becomes the in value "1.5E-03" under "Adsorbate Change".
                    auto p = line.find(word);
                    if (p == std::string::npos) continue;
                    std::string name(Trim(std::string_view(line).substr(p)));
                    budget->AddIn(std::string(VeldaOldShortName(name)), std::string(Trim(line.substr(0, p))));
                }
            }
            a = next;
        }
    }
    DistinguishRepeatedNames(file.Budgets);
}

void ReadVeldaListing(TBudgetFile& file)
{
    TLineReader& r = file.LineReader;
    const NewPass passes[] = {
        {kSoluteMarker, "VELDA Solute Budget", VeldaSoluteLabels(), "ABSOLUTE SOLUTE MASS BALANCE ERROR [ S - P - F ]",
         "RELATIVE SOLUTE MASS BALANCE ERROR [ 100*(S - P - F)/A ]"},
        {kMassMarker, "VELDA Mass Budget", VeldaMassLabels(), "ABSOLUTE FLUID MASS BALANCE ERROR [ S - F ]",
         "RELATIVE FLUID MASS BALANCE ERROR [ 100*(S - F)/A ]"},
        {kEnergyMarker, "VELDA Energy Budget", VeldaEnergyLabels(), "ABSOLUTE ENERGY BALANCE ERROR [ S - P - F ]",
         "RELATIVE ENERGY BALANCE ERROR [ 100*(S - P - F)/A ]"},
    };
    for (const auto& pass : passes) {
        TNextBudget nextBudget(r);
        int a = r.FindLine(pass.marker, 0);
        while (a >= 0) {
            TBudget* budget = AddBudget(file.Budgets, pass.title);
            budget->TimeStep = TextBetween(r.GetLine(a), "TIME STEP", ",");
            // A label is looked for only inside this budget, so that one the
            // model did not print is not taken from a later time step.
            const int limit = nextBudget.After(a);
            int at = a;
            for (const auto& label : pass.labels) {
                // Each label is searched from the line of the one before it, so a label missing
                // from this budget leaves `at` unchanged and the next label is still searched from
                // there.
                int line = r.FindLine(label.Label, at);
                if (line < 0 || line >= limit) continue;
                at = line;
                std::string rest(TextAfter(r.GetLine(line), label.Label));
                std::string name(label.ShortName.empty() ? label.Label : label.ShortName);
                auto words = SplitWords(rest);
                std::string positive = words.size() > 0 ? std::string(words[0]) : std::string();
                std::string negative = words.size() > 1 ? std::string(words[1]) : std::string();
                std::string net;
                if (words.size() > 2) {
                    std::string_view tail(rest);
                    // The net is all the text of rest after the end of the second word, trimmed.
                    // For example, rest "  5.0  -3.0  2.0" gives 5.0 in, -3.0 out and 2.0 net.
                    // With fewer than three words the net stays empty.
                    tail = tail.substr(std::size_t(words[1].data() + words[1].size() - rest.data()));
                    net = std::string(Trim(tail));
                }
                budget->AddIn(name, positive);
                budget->AddOut(name, negative);
                budget->AddNet(name, net);
            }
            int last = at;
            // The absolute error is searched below the last label found, and the relative error
            // only below the absolute one. Each is used only when it lies inside this budget.
            int absolute = r.FindLine(pass.absoluteError, at);
            if (absolute >= 0 && absolute < limit) {
                budget->InMinusOut = std::string(Trim(TextAfter(r.GetLine(absolute), pass.absoluteError)));
                last = absolute;
                int relative = r.FindLine(pass.relativeError, absolute);
                if (relative >= 0 && relative < limit) {
                    std::string_view after = TextAfter(r.GetLine(relative), pass.relativeError);
                    std::string value = after.find("(PERCENT)") != std::string_view::npos
                                            ? TextBetween(after, "", "(PERCENT)")
                                            : std::string(Trim(after));
                    // A relative error printed as UNDEFINED is stored as "0". Otherwise the stored
                    // value is the text before "(PERCENT)", or the whole trimmed rest.
                    budget->PercentDiscrepancy = value.find("UNDEFINED") != std::string::npos ? "0" : value;
                    last = relative;
                }
            }
            // The next heading of this kind is searched below the last line read and never at the
            // current heading, so the loop always moves on.
            a = r.FindLine(pass.marker, std::max(last + 1, a + 1));
        }
    }
    DistinguishRepeatedNames(file.Budgets);
}

}  // namespace quillon
