#pragma once
// What every fuzz target shares: the errors a reader may raise on damaged
// input (anything else escaping it, a crash or a hang is a fault), and a file
// holding the input for readers that take a path.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/Errors.h"

namespace quillon::fuzz {

template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const EConvertError&) {
    } catch (const EInOutError&) {
    } catch (const EListError&) {
    } catch (const ERangeError&) {
    } catch (const EAssertionFailed&) {
    } catch (const EPrecisionReadError&) {
    } catch (const EQx6ReadError&) {
    }
}

// Writes the input to a file named `name` in a folder of this process and
// returns its path.
inline std::string InputFile(const uint8_t* data, size_t size, const std::string& name)
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quillon_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const std::string path = (dir / name).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace quillon::fuzz
