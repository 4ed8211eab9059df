#pragma once
// Telling whether a cell-by-cell budget file stores 4- or 8-byte reals, by
// trial reads of its first records, and asking the user when the file does
// not say.

#include <functional>
#include <string>
#include <string_view>

#include "arrays/ArrayStream.h"

namespace quillon {

// Stream at 0: true for 8-byte reals. Raises EPrecisionReadError (text
// kPrecisionReadMessage) when the trial reads cannot decide. Rewinds to 0.
bool BudgetFileIsDoublePrecision(TArrayStream& stream);

// The four choices of the budget-precision question, in the order shown.
enum class TBudgetPrecisionChoice { Single, Double, DontKnow, Huh };

// The question's texts.
inline constexpr std::string_view kBudgetPrecisionCaption = "Budget Precision";
inline constexpr std::string_view kBudgetPrecisionQuestion = "What is the precision of this file?";
inline constexpr std::string_view kBudgetPrecisionItems[4] = {"Single", "Double", "I don't know",
                                                              "Huh? What does this mean?"};
inline constexpr std::string_view kBudgetPrecisionGuess =
    "Usually the file will be single precision so that is what we'll try. However, if you encounter an error, the "
    "file may be double precision.";
inline constexpr std::string_view kBudgetPrecisionExplanation =
    "Single precision means that each real number in the file is stored using 4 bytes. Double precision means that "
    "each real number is stored using 8 bytes. There are two versions of AQUILEX-2005 distributed by the VARNOK. "
    "Qx2005.exe saves results in single precision format. Qx2005dbl.exe saves results in double precision format.";

// The information text to show after a choice ("" for Single and Double):
// the guess for "I don't know", the explanation joined to the guess (no
// separator) for "Huh? What does this mean?".
std::string BudgetPrecisionNotice(TBudgetPrecisionChoice choice);
// True when the choice means 8-byte reals (only Double does).
bool BudgetPrecisionChoiceIsDouble(TBudgetPrecisionChoice choice);

// The window's side of the question: `ask` shows the modal question
// ("I don't know" selected at first) and returns the choice; `inform` shows an
// information message with an OK button.
struct TBudgetPrecisionPrompt {
    std::function<TBudgetPrecisionChoice()> ask;
    std::function<void(const std::string&)> inform;
};

// BudgetFileIsDoublePrecision; when, and only when, it raises
// EPrecisionReadError the user is asked through `prompt` (other errors pass
// through). Rewinds to 0.
bool GetBudgetPrecision(TArrayStream& stream, const TBudgetPrecisionPrompt& prompt);

}  // namespace quillon
