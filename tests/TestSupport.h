#pragma once
// Small helpers shared by the test suites.

#include <gtest/gtest.h>

#include <string>

namespace quillon::testing {

// Runs `f` and returns the message of the exception of type E it raises.
template <class E, class F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    ADD_FAILURE() << "no exception of the expected type";
    return {};
}

}  // namespace quillon::testing
