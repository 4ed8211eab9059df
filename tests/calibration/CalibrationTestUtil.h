#pragma once
// A scratch folder for files a test writes itself (sibling sets, damaged copies).

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FixturePaths.h"

namespace quillon::test {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("quillon_calib_" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // Copies a fixture of tests/fixtures/calibration under another name.
    std::string Copy(const std::string& fixture, const std::string& name) const
    {
        std::filesystem::copy_file(FixturePath("calibration/" + fixture), Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
        return Path(name);
    }
    const std::filesystem::path& Folder() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string CalibrationFixture(const std::string& name)
{
    return FixturePath("calibration/" + name);
}

}  // namespace quillon::test
