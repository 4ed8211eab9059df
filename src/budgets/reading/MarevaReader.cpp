#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/BudgetText.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "common/Errors.h"
#include "common/TextUtil.h"

namespace quillon {

// Reads MAREVA-2000 listings. The AQUILEX reader first takes the flow budgets under the MAREVA
// marker, then the same indexed lines are searched for cumulative mass budgets, one per component
// block. Each block is walked in order: its marker, an optional elapsed-time line, the heading
// with the step numbers, and a short and a long dashed rule around the terms. The net and
// discrepancy lines follow at fixed distances below the long rule, and the next marker is searched
// past them. Repeated names are told apart within each budget and then over the whole list.
void ReadMarevaListing(TBudgetFile& file, const std::string& listing, const TTimeUnitQuery& askTimeUnit,
                       const Feedback* feedback)
{
    ReadAquilexListing(file, listing, kMarevaMarker, askTimeUnit, feedback);
    TLineReader& r = file.LineReader;
    constexpr std::string_view kMarker = ">>FOR COMPONENT NO.";
    constexpr std::string_view kTime = "TOTAL ELAPSED TIME SINCE BEGINNING OF SIMULATION =";
    constexpr std::string_view kHeading = "CUMMULATIVE MASS BUDGETS AT END OF TRANSPORT STEP";
    constexpr std::string_view kShortDashes = "----------------             ----------------";
    const std::string longDashes(75, '-');

    int line = r.FindLine(kMarker, 0);
    while (line >= 0) {
        std::string component = TextBetween(r.GetLine(line), kMarker, "<<<<<<");
        TBudget* budget = AddBudget(file.Budgets, "Cumulative Mass Budget Component " + component);
        int at = line;
        int timeLine = r.FindLine(kTime, at);
        if (timeLine >= 0) {
            auto words = SplitWords(TextAfter(r.GetLine(timeLine), kTime));
            if (!words.empty()) budget->Time = std::string(words[0]);
            at = timeLine;
        }
        int heading = r.FindLine(kHeading, at);
        // A block without a heading ends the search; the budget just added stays in the list with
        // only its title and time.
        if (heading < 0) break;
        std::string text(r.GetLine(heading));
        budget->TransportStep = TextBetween(text, kHeading, ", TIME STEP");
        budget->TimeStep = TextBetween(text, ", TIME STEP", ", STRESS PERIOD");
        budget->StressPeriod = TextBetween(text, ", STRESS PERIOD", "");

        int shortDashes = r.FindLine(kShortDashes, heading + 1);
        // The long rule is searched from two lines below the short one, so a long rule directly
        // under it is not taken.
        int dashes = shortDashes < 0 ? -1 : r.FindLine(longDashes, shortDashes + 2);
        if (dashes < 0) break;
        const std::size_t firstItem = budget->InItems.size();
        std::vector<std::string> alternatives;
        bool immobile = false;
        // Terms run from the line below the short rule through the line right below the long rule,
        // skipping the rule itself, so the row under the rule is read as one more term; the index
        // also stays within the file.
        for (int i = shortDashes + 1; i <= dashes + 1 && i < r.LineCount(); ++i) {
            if (i == dashes) continue;
            std::string term(r.GetLine(i));
            auto colon = term.find(':');
            if (colon == std::string::npos) {
                // A line without a colon is no term; one that mentions the immobile domain, in any
                // case, marks every later term of this block as immobile.
                if (LowerCase(term).find("immobile domain") != std::string::npos) immobile = true;
                continue;
            }
            std::string_view name = Trim(std::string_view(term).substr(0, colon));
            // A leading '0' of the name is dropped and the rest trimmed.
            if (!name.empty() && name[0] == '0') name = Trim(name.substr(1));
            auto words = SplitWords(std::string_view(term).substr(colon + 1));
            // With two words they are the in and out values; with four, the first and third are
            // taken: "X: 1.0 2.0 3.0 4.0" gives in 1.0 and out 3.0.
            if (words.size() != 2 && words.size() != 4)
                throw EAssertionFailed("Assertion failure (a mass-budget term of " + std::to_string(words.size()) +
                                       " words) in ReaderUnit, file \"" + r.FileName() + "\", line " +
                                       std::to_string(i + 1));
            // alternatives holds one entry per term added from firstItem on, empty for mobile
            // terms, for both DistinguishRepeatedNames calls below.
            alternatives.push_back(immobile ? "IMMOBILE " + std::string(name) : std::string());
            budget->AddIn(std::string(name), std::string(words[0]));
            budget->AddOut(std::string(name), std::string(words.size() == 2 ? words[1] : words[2]));
        }
        DistinguishRepeatedNames(budget->InItems, alternatives, firstItem);
        DistinguishRepeatedNames(budget->OutItems, alternatives, firstItem);
        // Fixed distances below the dashes; a line that lacks its label keeps "0".
        auto total = [&](int i, std::string_view label, std::string& field) {
            if (i >= r.LineCount()) return;
            std::string_view text = r.GetLine(i);
            if (text.find(label) != std::string_view::npos) field = TextBetween(text, label, "");
        };
        total(dashes + 3, "NET (IN - OUT):", budget->InMinusOut);
        total(dashes + 4, "DISCREPANCY (PERCENT):", budget->PercentDiscrepancy);
        // The next block is searched from below the discrepancy line's place.
        line = r.FindLine(kMarker, dashes + 5);
    }
    DistinguishRepeatedNames(file.Budgets);
}

}  // namespace quillon
