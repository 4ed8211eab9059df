// The desktop's file kinds (packaging/quillon.xml) against the calibration
// window's own table of kinds: a file manager must hand every kind the window
// reads to Quillon, and every name pattern there must be a kind it reads.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FixturePaths.h"
#include "calibration/reading/FileKinds.h"

using namespace quillon;

namespace {

// The glob patterns of one MIME type of the shared-mime-info file.
std::vector<std::string> GlobsOfType(const std::string& xmlPath, const std::string& type)
{
    std::ifstream in(xmlPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    const std::string open = "<mime-type type=\"" + type + "\">";
    const size_t start = xml.find(open);
    if (start == std::string::npos) return {};
    const std::string block = xml.substr(start, xml.find("</mime-type>", start) - start);
    std::vector<std::string> globs;
    const std::regex glob("<glob pattern=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(block.begin(), block.end(), glob); it != std::sregex_iterator(); ++it)
        globs.push_back((*it)[1]);
    return globs;
}

// Whether a file name fits a glob the way the desktop matches them: "*" any
// text, "?" one character, letter case ignored.
bool FitsGlob(const std::string& name, const std::string& glob)
{
    std::string pattern;
    for (const char c : glob) {
        if (c == '*')
            pattern += ".*";
        else if (c == '?')
            pattern += '.';
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            pattern += c;
        else
            pattern += std::string("\\") + c;
    }
    return std::regex_match(name, std::regex(pattern, std::regex::icase));
}

const char* const kCalibrationType = "application/x-quillon-calibration";

std::string MimeFile()
{
    return quillon::test::FixturesDir() + "/../../packaging/quillon.xml";
}

}  // namespace

TEST(CalibrationMimeTypes, EveryKindTheWindowReadsIsHandedToIt)
{
    const std::vector<std::string> globs = GlobsOfType(MimeFile(), kCalibrationType);
    ASSERT_FALSE(globs.empty()) << MimeFile() << " declares no " << kCalibrationType;
    for (int kind = 1; kind <= CalibrationKindCount; ++kind) {
        std::string name = "run1" + std::string(KindExtension(kind));
        // The chain files carry their number.
        if (kind == fkMcmcPar || kind == fkMcmcPred) name += "2";
        bool known = false;
        for (const std::string& g : globs) known = known || FitsGlob(name, g);
        EXPECT_TRUE(known) << name << " (kind " << kind << ") fits no pattern of " << kCalibrationType;
        // Copies kept before a singular value decomposition, and names
        // written in capitals.
        std::string upper = name;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        known = false;
        for (const std::string& g : globs) known = known || FitsGlob(upper, g);
        EXPECT_TRUE(known) << upper << " fits no pattern of " << kCalibrationType;
    }
}

TEST(CalibrationMimeTypes, EveryPatternIsAKindTheWindowReads)
{
    const std::vector<std::string> globs = GlobsOfType(MimeFile(), kCalibrationType);
    ASSERT_FALSE(globs.empty()) << MimeFile() << " declares no " << kCalibrationType;
    for (const std::string& g : globs) {
        // A name the pattern stands for: "*" at the start is the run's name,
        // a "*" further on a chain number.
        std::string name = "run1" + g.substr(1);
        for (size_t star; (star = name.find('*')) != std::string::npos;) name.replace(star, 1, "3");
        EXPECT_TRUE(FitsGlob(name, g)) << name << " / " << g;
        EXPECT_NE(CalibrationFileKind(name), fkNone) << g << " names no calibration kind";
    }
}

TEST(CalibrationMimeTypes, GlobsMatchAsTheDesktopDoes)
{
    const struct {
        const char* name;
        const char* glob;
        bool fits;
    } cases[] = {
        {"run1._os", "*._os", true},
        {"RUN1._OS", "*._os", true},
        {"run1._osx", "*._os", false},
        {"run1.x_os", "*._os", false},
        {"r._mcmc_par12", "*._mcmc_par*", true},
        {"r._mcmc_grr", "*._mcmc_par*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FitsGlob(c.name, c.glob), c.fits) << c.name << " ~ " << c.glob;
}
