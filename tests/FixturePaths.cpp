#include "FixturePaths.h"

namespace quillon::test {

// Only this file knows the absolute path, so the other test sources compile
// the same in every work tree.
const std::string& FixturesDir()
{
    static const std::string dir = QUILLON_FIXTURES;
    return dir;
}

std::string FixturePath(const std::string& relative)
{
    return FixturesDir() + "/" + relative;
}

}  // namespace quillon::test
