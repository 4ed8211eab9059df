/*
 * Reads the newest version's observation output, text or binary as Qx6OutputIsBinary decides, into
 * a cleared TGageFile: the names first, then one time record per step, each holding one value per
 * observation in file order.
 */
#include <cmath>

#include "arrays/Qx6ObsOutputFile.h"
#include "lakes/reading/LakeListing.h"

namespace quillon {

void ReadObservationCsv(const std::string& fileName, TGageFile& gage)
{
    gage.Clear();
    TQx6ObsOutputFile file(fileName, Qx6OutputIsBinary(fileName));
    for (int i = 0; i < file.ObservationCount(); ++i) gage.Names.push_back(file.ObservationNames(i));
    double time = 0;
    TDoubleArray values;
    while (file.ReadNextTimeStep(time, values)) {
        TGageLakeTime t;
        t.Time = time;
        t.Values.assign(values.begin(), values.end());
        gage.Times.push_back(std::move(t));
    }
}

}  // namespace quillon
