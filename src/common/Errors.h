#pragma once
// The program's error hierarchy. Every error is a std::runtime_error whose
// message is the text shown to the user, word for word.

#include <stdexcept>
#include <string>

namespace quillon {

// Text that is not a number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened, read or written. Code follows the platform's
// numbering where one is known (2 file not found, 5 access denied, 100 read
// past end of file, 101 disk write error, 103 file not open ...).
class EInOutError : public std::runtime_error {
public:
    EInOutError(const std::string& message, int code = 0) : std::runtime_error(message), ErrorCode(code) {}
    int ErrorCode;
};

// An index outside a list.
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value outside its allowed range.
class ERangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed internal consistency check; raised by QUILLON_CHECK.
class EAssertionFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A binary file whose precision (4- or 8-byte reals) cannot be told.
class EPrecisionReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An observation-utility output file that cannot be read.
class EQx6ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A long read stopped by the user.
class ECancelled : public std::runtime_error {
public:
    ECancelled() : std::runtime_error("Cancelled") {}
};

[[noreturn]] void RaiseAssertion(const char* expression, const char* file, int line);

}  // namespace quillon

// Active in every build type: an internal check that stops the current
// operation with "Assertion failure" naming the unit and line.
#define QUILLON_CHECK(cond)                                                  \
    do {                                                                     \
        if (!(cond)) ::quillon::RaiseAssertion(#cond, __FILE__, __LINE__);   \
    } while (false)
