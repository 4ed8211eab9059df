#pragma once
// A scratch folder for files a test writes itself (sibling sets, damaged copies).

#include <filesystem>
#include <string>

#include "FixturePaths.h"
#include "TestSupport.h"

namespace quillon::test {

class ScratchFolder : public quillon::testing::ScratchFolder {
public:
    // Copies a fixture of tests/fixtures/calibration under another name.
    std::string Copy(const std::string& fixture, const std::string& name) const
    {
        std::filesystem::copy_file(FixturePath("calibration/" + fixture), Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return Path(name);
    }
};

inline std::string CalibrationFixture(const std::string& name)
{
    return FixturePath("calibration/" + name);
}

}  // namespace quillon::test
