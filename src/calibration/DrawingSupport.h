#pragma once
// What the calibration pages' drawing code shares: reading that keeps what was
// read when the reader stops with an error, and the files of the same run.

#include <QString>
#include <exception>
#include <string>

#include "calibration/reading/SiblingFiles.h"

namespace quillon {

// Runs a reader that fills its data as it goes; its error is returned, to be
// raised again after the caller has drawn what was read.
template <class F>
std::exception_ptr ReadKeeping(F&& read)
{
    try {
        read();
    } catch (const std::exception&) {
        return std::current_exception();
    }
    return nullptr;
}

// The file of the run of `fileName` with the extension `ext`, or "".
inline std::string Sibling(const QString& fileName, const char* ext)
{
    return FindSibling(RunRoot(fileName.toStdString()), ext);
}

}  // namespace quillon
