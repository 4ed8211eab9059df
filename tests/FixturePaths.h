#pragma once
// Where the test fixtures are: tests/fixtures/ of the source tree.

#include <string>

namespace quillon::test {

// The fixtures folder, without a trailing separator.
const std::string& FixturesDir();
// FixturesDir() + "/" + relative.
std::string FixturePath(const std::string& relative);

}  // namespace quillon::test
