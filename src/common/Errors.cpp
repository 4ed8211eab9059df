/*
 * Builds the text of a failed QUILLON_CHECK, keeping only the file name after the last slash or
 * backslash, and raises it as EAssertionFailed.
 */
#include "common/Errors.h"

#include <string_view>

namespace quillon {

void RaiseAssertion(const char* expression, const char* file, int line)
{
    std::string_view unit(file);
    if (auto slash = unit.find_last_of("/\\"); slash != std::string_view::npos)
        unit.remove_prefix(slash + 1);
    throw EAssertionFailed("Assertion failure (" + std::string(expression) + ") in " + std::string(unit) +
                           ", line " + std::to_string(line));
}

}  // namespace quillon
