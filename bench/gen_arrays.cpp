// Writes large model files of realistic shape for bench_arrays:
//   gen_arrays budget FILE MEGABYTES   8-byte cell-by-cell budget file, 200 x 300 x 10
//                                       cells, twelve terms per step (methods 1 and 6 mixed)
//   gen_arrays heads FILE MEGABYTES    8-byte binary head file, 200 x 300 cells, 10 layers
//   gen_arrays heads4 FILE MEGABYTES   4-byte binary head file, 500 x 500 cells (1 MB a record), 10 layers
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The grid used by Budget and Heads; SingleHeads uses its own 500 x 500.
constexpr int kCols = 200, kRows = 300, kLayers = 10;

// Out writes raw values in host byte order through a 4 MiB full buffer. Its written count is what
// each generator compares with the size limit.
class Out {
public:
    explicit Out(const char* path) : f(std::fopen(path, "wb"))
    {
        // Without a file there is nothing to write, so the program stops with status 1.
        if (!f) {
            std::perror(path);
            std::exit(1);
        }
        std::setvbuf(f, nullptr, _IOFBF, 1 << 22);
    }
    ~Out() { std::fclose(f); }
    void Int(std::int32_t v) { Raw(&v, 4); }
    void Real(double v) { Raw(&v, 8); }
    // Right-aligns text in a 16-byte blank-padded field: "HEAD" becomes twelve blanks then "HEAD".
    // Every label passed here has at most 16 characters.
    void Label(const char* text)
    {
        char l[16];
        std::size_t n = std::strlen(text);
        std::memset(l, ' ', 16);
        std::memcpy(l + 16 - n, text, n);
        Raw(l, 16);
    }
    void Raw(const void* p, std::size_t n)
    {
        std::fwrite(p, 1, n, f);
        written += static_cast<std::int64_t>(n);
    }
    std::FILE* f;
    std::int64_t written = 0;
};

// The limit is checked only before each step, so the file can pass it by up to one whole step of
// twelve terms.
void Budget(const char* path, std::int64_t limit)
{
    Out out(path);
    const std::size_t cells = std::size_t(kCols) * kRows * kLayers;
    std::vector<double> values(cells);
    // A repeating pattern of 977 values from -0.4 to 0.576.
    for (std::size_t i = 0; i < cells; ++i) values[i] = 1e-3 * double(i % 977) - 0.4;
    struct Term {
        const char* label;
        int method;  // 1 full array, 6 list
        int entries;
        int aux;
    };
    const Term terms[] = {{"STORAGE", 1, 0, 0},         {"CONSTANT HEAD", 6, 500, 0},   {"FLOW RIGHT FACE", 1, 0, 0},
                          {"FLOW FRONT FACE", 1, 0, 0}, {"FLOW LOWER FACE", 1, 0, 0},   {"WELLS", 6, 200, 1},
                          {"DRAINS", 6, 1000, 0},       {"RIVER LEAKAGE", 6, 3000, 1},  {"RECHARGE", 1, 0, 0},
                          {"ET", 6, 60000, 0},          {"HEAD DEP BOUNDS", 6, 500, 0}, {"MNW2", 6, 50, 2}};
    std::vector<char> entry;
    for (int step = 1; out.written < limit; ++step) {
        for (const Term& t : terms) {
            out.Int(1);
            out.Int(step);
            out.Label(t.label);
            out.Int(kCols);
            out.Int(kRows);
            out.Int(-kLayers);
            out.Int(t.method);
            out.Real(1.0);
            out.Real(step * 1.0);
            out.Real(step * 1.0);
            // A method 1 term is followed directly by the full array of 600,000 doubles (4,800,000
            // bytes).
            if (t.method == 1) {
                out.Raw(values.data(), cells * 8);
                continue;
            }
            // A method 6 term continues with four labels, then 1 + aux, one label per aux column,
            // and the entry count. Each entry then has two ints, a real and one real per aux
            // column.
            out.Label("MODEL");
            out.Label("GWF");
            out.Label("MODEL");
            out.Label(t.label);
            out.Int(1 + t.aux);
            for (int a = 0; a < t.aux; ++a) out.Label("AUX");
            out.Int(t.entries);
            for (int e = 0; e < t.entries; ++e) {
                // Steps by 7919 through the 600,000 cells, giving cell numbers 1..600,000. The
                // product is formed in 64 bits.
                out.Int(1 + int((std::int64_t(e) * 7919) % std::int64_t(cells)));
                out.Int(e + 1);
                out.Real(-0.5 * e);
                for (int a = 0; a < t.aux; ++a) out.Real(a);
            }
        }
    }
    std::printf("%s: %lld bytes\n", path, static_cast<long long>(out.written));
}

// Writes ten records per step, one per layer, each a header and 60,000 doubles (480,000 bytes).
// The limit is checked per step, so the file can pass it by up to ten records.
void Heads(const char* path, std::int64_t limit)
{
    Out out(path);
    const std::size_t cells = std::size_t(kCols) * kRows;
    std::vector<double> values(cells);
    for (int step = 1; out.written < limit; ++step) {
        for (int layer = 1; layer <= kLayers; ++layer) {
            // The layer and step terms make every record's values different.
            for (std::size_t i = 0; i < cells; ++i) values[i] = 100.0 + layer + 1e-4 * double(i) + 1e-3 * step;
            out.Int(1);
            out.Int(step);
            out.Real(step);
            out.Real(step);
            out.Label("HEAD");
            out.Int(kCols);
            out.Int(kRows);
            out.Int(layer);
            out.Raw(values.data(), cells * 8);
        }
    }
    std::printf("%s: %lld bytes\n", path, static_cast<long long>(out.written));
}

// Each record's array is 250,000 floats, exactly 1,000,000 bytes. The limit is also checked per
// layer, so the file passes it by at most one record. The two header times are 4-byte floats here.
void SingleHeads(const char* path, std::int64_t limit)
{
    Out out(path);
    constexpr int cols = 500, rows = 500;
    const std::size_t cells = std::size_t(cols) * rows;
    std::vector<float> values(cells);
    for (int step = 1; out.written < limit; ++step) {
        for (int layer = 1; layer <= kLayers && out.written < limit; ++layer) {
            for (std::size_t i = 0; i < cells; ++i)
                values[i] = float(100.0 + layer + 1e-4 * double(i % 1000) + 1e-3 * step);
            out.Int(1);
            out.Int(step);
            float t = float(step);
            out.Raw(&t, 4);
            out.Raw(&t, 4);
            out.Label("HEAD");
            out.Int(cols);
            out.Int(rows);
            out.Int(layer);
            out.Raw(values.data(), cells * 4);
        }
    }
    std::printf("%s: %lld bytes\n", path, static_cast<long long>(out.written));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_arrays budget|heads|heads4 FILE MEGABYTES\n");
        return 2;
    }
    // Megabytes are taken as MiB: 1024 gives 1,073,741,824 bytes. A non-numeric or zero size gives
    // a limit of 0, so no record is written and the file is left empty.
    std::int64_t limit = std::atoll(argv[3]) * 1024 * 1024;
    // Any first argument other than "budget" or "heads4", including an unknown word, writes an
    // 8-byte head file.
    if (std::string(argv[1]) == "budget")
        Budget(argv[2], limit);
    else if (std::string(argv[1]) == "heads4")
        SingleHeads(argv[2], limit);
    else
        Heads(argv[2], limit);
    return 0;
}
