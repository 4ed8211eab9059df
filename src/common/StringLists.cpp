/*
 * Turns an enumeration value into its declared identifier, or into the type name followed by the
 * value in parentheses.
 */
#include "common/StringLists.h"

#include <cstdio>

namespace quillon {

std::string EnumValueName(int value, const TEnumInfo& type)
{
    if (value >= 0 && value < static_cast<int>(type.Identifiers.size())) return type.Identifiers[value];
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d)", value);
    return type.TypeName + buf;
}

}  // namespace quillon
