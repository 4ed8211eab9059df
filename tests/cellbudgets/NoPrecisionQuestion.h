#pragma once
// For reads of budget files whose precision the reader finds alone: asking
// the user is a failure of the test.

#include <gtest/gtest.h>

#include <string>

#include "arrays/BudgetPrecision.h"

namespace quillon::testing {

inline TBudgetPrecisionPrompt NoQuestion()
{
    return {[]() -> TBudgetPrecisionChoice {
                ADD_FAILURE() << "precision asked";
                return TBudgetPrecisionChoice::Single;
            },
            [](const std::string&) {}};
}

}  // namespace quillon::testing
