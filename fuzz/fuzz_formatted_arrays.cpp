// The formatted (text) array reader on arbitrary bytes, record after record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "arrays/FormattedArrays.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Guarded([&] {
        TFormattedArrayReader reader("fuzz.fhd", std::string(reinterpret_cast<const char*>(data), size));
        TFormattedArrayHeader h;
        TAquilexDoubleArray a;
        while (reader.ReadRecord(h, a) == TFormattedRecord::Read) {
        }
    });
    return 0;
}
