// Every observation reader on arbitrary bytes: the cell observation files,
// the VELDA listings and observation files, the observation utility's
// output (binary and text) and the hydrograph package's binary output.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "arrays/CellObservations.h"
#include "arrays/KelvoData.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "arrays/VeldaObservations.h"

using namespace quillon;
using fuzz::Guarded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "input.obs");
    // Each reader gets a fresh result in its own guard, so one reader's error does not keep the
    // others from running.
    Guarded([&] {
        TCellObservations r;
        ReadMt3dObservationFile(path, r);
    });
    Guarded([&] {
        TCellObservations r;
        ReadTransixObservationFile(path, r);
    });
    Guarded([&] {
        TVeldaObservations r;
        ReadVeldaListingFile(path, r);
    });
    Guarded([&] {
        TVeldaObservations r;
        ReadVeldaObservationFile(path, r);
    });
    Guarded([&] {
        TVeldaObservations r;
        ReadVelda21ObservationFile(path, r);
    });
    // The same bytes are read once as binary output and once as text output.
    for (bool binary : {true, false}) {
        Guarded([&] {
            TQx6ObsOutputFile file(path, binary);
            double time = 0;
            TDoubleArray values;
            // At most eight names are asked for, so a header claiming a huge count does not make
            // the run slow.
            for (int i = 0; i < file.ObservationCount() && i < 8; ++i) file.ObservationNames(i);
            // Reads time steps until the reader returns false; each step overwrites time and
            // values.
            while (file.ReadNextTimeStep(time, values)) {
            }
        });
    }
    Guarded([&] {
        TKelvoData kelvo;
        kelvo.ReadKelvoFile(path);
        // Capped at eight times, as for the observation names above.
        for (int k = 0; k < kelvo.TimeCount() && k < 8; ++k) kelvo.Times(k);
    });
    return 0;
}
