// Valid generated files cut at every record boundary and at offsets inside
// every record: the whole records before the cut read with their own values,
// then the read ends cleanly (cut at a boundary) or with an input/output
// error naming the file and the record cut short. One table per reader family.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>

#include "arrays/ArrayFileWriter.h"
#include "arrays/BudgetRecords.h"
#include "cellbudgets/core/CellFlowReading.h"
#include "arrays/HeadArrays.h"
#include "arrays/KelvoData.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// The message tells of record `record` of the file `name` (given bare or as a path).
bool NamesRecordOf(const std::string& message, int record, const std::string& name)
{
    const std::string at = "ecord " + std::to_string(record) + " of \"";
    for (std::size_t p = message.find(at); p != std::string::npos; p = message.find(at, p + 1)) {
        if (p == 0 || (message[p - 1] != 'r' && message[p - 1] != 'R')) continue;
        const std::size_t start = p + at.size(), end = message.find('"', start);
        if (end == std::string::npos) return false;
        const std::string quoted = message.substr(start, end - start);
        if (quoted == name || (quoted.size() > name.size() && quoted.compare(quoted.size() - name.size(), name.size(), name) == 0 &&
                               (quoted[quoted.size() - name.size() - 1] == '/' || quoted[quoted.size() - name.size() - 1] == '\\')))
            return true;
    }
    return false;
}

// A generated file and where each of its records ends.
struct TSweepFile {
    explicit TSweepFile(std::string fileName) : name(std::move(fileName)) {}
    std::string name;
    std::string bytes;
    std::vector<size_t> ends;  // end offset of record 1, 2, ...
    size_t headerEnd = 0;      // bytes before the first record (a file header)
    size_t firstCut = 0;       // shorter cuts are told by no layout (swept apart)
};

// The lengths to cut the file to: every boundary, and inside each record
// its first byte, a word in, the middle and its last byte but one.
std::set<size_t> Cuts(const TSweepFile& f)
{
    std::set<size_t> cuts{f.headerEnd};
    size_t start = f.headerEnd;
    for (size_t end : f.ends) {
        for (size_t at : {start + 1, start + 4, start + 13, (start + end) / 2, end - 1, end}) {
            if (at > start && at <= end && at >= f.firstCut) cuts.insert(at);
        }
        start = end;
    }
    return cuts;
}

// Reads records until the end, checking each one read against its number
// (1-based); returns how many were read. Throws what the reader throws.
using TReadAll = std::function<int(const std::string& name, const std::string& bytes)>;

void Sweep(const TSweepFile& file, const TReadAll& readAll)
{
    for (size_t cut : Cuts(file)) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(file.bytes.size()));
        const std::string bytes = file.bytes.substr(0, cut);
        int whole = 0;
        while (whole < int(file.ends.size()) && file.ends[size_t(whole)] <= cut) ++whole;
        const bool atBoundary = cut == file.headerEnd || (whole > 0 && file.ends[size_t(whole - 1)] == cut);
        int read = -1;
        try {
            read = readAll(file.name, bytes);
            EXPECT_TRUE(atBoundary) << "a record cut short read without error";
            EXPECT_EQ(read, whole);
        } catch (const std::runtime_error& e) {
            // An input/output error for the record cut short, or a range
            // error where its header already claims more than the file holds.
            EXPECT_TRUE(dynamic_cast<const EInOutError*>(&e) || dynamic_cast<const ERangeError*>(&e)) << e.what();
            EXPECT_FALSE(atBoundary) << e.what();
            const std::string message = e.what();
            // The record cut short, by its number, in the file by its name
            // (or its path): "record 3 of "heads.bhd"", "Record 3 of ".../heads.bhd"".
            EXPECT_TRUE(NamesRecordOf(message, whole + 1, file.name)) << message;
        }
    }
}

TEST(TruncationSweep, HeadArraysOfBothPrecisions)
{
    for (int width : {4, 8}) {
        SCOPED_TRACE(width);
        ArrayFileWriter w(width);
        TSweepFile f{width == 4 ? "heads.bhd" : "heads8.bhd"};
        for (int i = 1; i <= 4; ++i) {
            w.Head({.step = i, .totalTime = 10.0 * i, .cols = 3, .rows = 2, .layer = i},
                   std::vector<double>(6, i + 0.5));
            f.ends.push_back(w.bytes.size());
        }
        f.bytes = w.bytes;
        Sweep(f, [width](const std::string& name, const std::string& bytes) {
            TArrayStream s(name, bytes);
            TArrayRecordHeader h;
            TAquilexDoubleArray a;
            int n = 0;
            while (!s.AtEnd()) {
                width == 8 ? ReadDoublePrecisionArray(s, h, a) : ReadSinglePrecisionArray(s, h, a);
                ++n;
                EXPECT_EQ(h.TimeStep, n);
                EXPECT_EQ(h.TotalTime, 10.0 * n);
                EXPECT_EQ(a.At(1, 2), n + 0.5);
            }
            return n;
        });
    }
}

TEST(TruncationSweep, Concentrations)
{
    ArrayFileWriter w(4);
    TSweepFile f{"conc.ucn"};
    for (int i = 1; i <= 4; ++i) {
        w.Concentration({.transportStep = i, .time = float(i), .cols = 2, .rows = 2}, std::vector<float>(4, i * 2.0f));
        f.ends.push_back(w.bytes.size());
    }
    f.bytes = w.bytes;
    Sweep(f, [](const std::string& name, const std::string& bytes) {
        TArrayStream s(name, bytes);
        TConcentrationHeader h;
        TAquilexDoubleArray a;
        int n = 0;
        while (!s.AtEnd()) {
            ReadConcentrationArray(s, true, h, a);
            ++n;
            EXPECT_EQ(h.TransportTime, double(n));
            EXPECT_EQ(a.At(1, 1), n * 2.0);
        }
        return n;
    });
}

// Budget records of every storage method, in both precisions where the
// method exists; the file name says which.
TEST(TruncationSweep, BudgetRecordsOfEveryStorageMethod)
{
    const int cols = 3, rows = 2, layers = 2, cells = cols * rows * layers;
    using TAdd = std::function<void(ArrayFileWriter&, const BudgetHeader&, double)>;
    const struct {
        const char* name;
        int width;
        TAdd add;
    } methods[] = {
        {"full.cbc", 4,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) { w.FullBudget(h, std::vector<double>(cells, v)); }},
        {"method1.cbc", 8,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) { w.Method01(h, 1, std::vector<double>(cells, v)); }},
        {"method2.cbc", 4,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) {
             w.Method2(h, {{1, v}, {cells, v}});
         }},
        {"method3.cbc", 8,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) {
             w.Method3(h, std::vector<int>(cols * rows, 2), std::vector<double>(cols * rows, v));
         }},
        {"method4.cbc", 4,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) {
             w.Method4(h, std::vector<double>(cols * rows, v));
         }},
        {"method5.cbc", 8,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) {
             w.Method5(h, {"IFACE"}, {{2, {v, 1}}, {5, {v, 2}}});
         }},
        {"method6.cbc", 8,
         [&](ArrayFileWriter& w, const BudgetHeader& h, double v) {
             w.Method6(h, {}, {{1, 1, v, {}}, {7, 2, v, {}}});
         }},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.name);
        ArrayFileWriter w(m.width);
        TSweepFile f{m.name};
        for (int i = 1; i <= 3; ++i) {
            m.add(w, {.step = i, .cols = cols, .rows = rows, .layers = layers, .totalTime = 5.0 * i}, 1.5 * i);
            f.ends.push_back(w.bytes.size());
        }
        f.bytes = w.bytes;
        const int width = m.width;
        Sweep(f, [&](const std::string& name, const std::string& bytes) {
            TArrayStream s(name, bytes);
            TBudgetRecord r;
            int n = 0;
            while ((width == 8 ? ReadDoublePrecisionBudget(s, true, r, cols, rows, layers)
                               : ReadSinglePrecisionBudget(s, true, r)) == 0) {
                ++n;
                EXPECT_EQ(r.TimeStep, n);
            }
            return n;
        });
    }
}

// Head-type and concentration files written as Fortran sequential records
// (each header and each block of values framed by its length), in the
// layout the readers detect from the cut file itself.
TEST(TruncationSweep, ArrayFilesWithFortranRecordMarkers)
{
    const struct {
        const char* name;
        int width;
        bool concentration;
    } kinds[] = {{"marked4.bhd", 4, false}, {"marked8.bhd", 8, false}, {"marked.ucn", 4, true}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        TSweepFile f{k.name};
        for (int i = 1; i <= 4; ++i) {
            ArrayFileWriter header(k.width), values(k.width);
            if (k.concentration)
                header.Int(i).Int(1).Int(1).Raw(std::array<float, 1>{float(10 * i)}.data(), 4);
            else
                header.Int(i).Int(1).Real(1).Real(10.0 * i);
            header.Text16(k.concentration ? "   CONCENTRATION" : R16("HEAD")).Int(3).Int(2).Int(1);
            for (int v = 0; v < 6; ++v) values.Real(i + v * 0.25);
            f.bytes += Framed(header.bytes) + Framed(values.bytes);
            f.ends.push_back(f.bytes.size());
        }
        // Shorter than the first marker: nothing tells a layout.
        for (size_t cut = 1; cut < 4; ++cut) {
            TArrayStream s(k.name, f.bytes.substr(0, cut));
            EXPECT_THROW(DetectArrayFileLayout(s, k.concentration), EPrecisionReadError);
        }
        f.firstCut = 4;
        Sweep(f, [&](const std::string& name, const std::string& bytes) {
            TArrayStream s(name, bytes);
            if (s.AtEnd()) return 0;
            const TArrayFileLayout layout = DetectArrayFileLayout(s, k.concentration);
            EXPECT_TRUE(layout.Markers);
            TArrayRecordHeader h;
            TAquilexDoubleArray a;
            int n = 0;
            while (!s.AtEnd()) {
                ReadArrayHeader(s, layout, h);
                ReadArrayValues(s, h, a);
                ++n;
                EXPECT_EQ(h.TotalTime, 10.0 * n);
                EXPECT_EQ(a.At(1, 2), n + 1.25);
            }
            return n;
        });
    }
}

// Compaction records (8-byte lists sized from the model grid) and zeta
// files (the budget layout, one record per surface and time) as the
// cell-flow window reads them.
TEST(TruncationSweep, CompactionAndZetaRecords)
{
    {
        SCOPED_TRACE("compaction");
        ArrayFileWriter w(8);
        TSweepFile f{"csub.cbc"};
        for (int i = 1; i <= 3; ++i) {
            for (const char* label : {"   CSUB-ELASTIC ", " CSUB-INELASTIC "}) {
                w.Method6({.step = i, .label = label, .cols = 4, .rows = 1, .layers = 1, .totalTime = 2.0 * i}, {},
                          {{1, 1, 0.5 * i, {}}, {12, 2, 1.5 * i, {}}, {8, 3, 2.5 * i, {}}});
                f.ends.push_back(w.bytes.size());
            }
        }
        f.bytes = w.bytes;
        Sweep(f, [](const std::string& name, const std::string& bytes) {
            TArrayStream s(name, bytes);
            TBudgetRecord r;
            int n = 0;
            while (ReadDoublePrecisionBudget(s, true, r, 2, 3, 2) == 0) {
                ++n;
                EXPECT_EQ(r.TimeStep, (n + 1) / 2);
                EXPECT_DOUBLE_EQ(r.Values(1, 2, 1), 1.5 * r.TimeStep);
            }
            return n;
        });
    }
    for (int width : {4, 8}) {
        SCOPED_TRACE(width == 4 ? "zeta, single" : "zeta, double");
        ArrayFileWriter w(width);
        TSweepFile f{width == 4 ? "sweep4.zta" : "sweep8.zta"};
        for (int i = 1; i <= 3; ++i) {
            w.Method01({.step = i, .label = "      ZETASRF  1", .cols = 2, .rows = 1, .layers = 1,
                        .totalTime = 5.0 * i},
                       1, {-10.0 * i, -11.0 * i});
            f.ends.push_back(w.bytes.size());
            w.Method01({.step = i, .label = "      ZETASRF  2", .cols = 2, .rows = 1, .layers = 1,
                        .totalTime = 5.0 * i},
                       1, {-20.0 * i, -21.0 * i});
            f.ends.push_back(w.bytes.size());
        }
        f.bytes = w.bytes;
        const TBudgetPrecisionPrompt answer{[width] {
                                                return width == 8 ? TBudgetPrecisionChoice::Double
                                                                  : TBudgetPrecisionChoice::Single;
                                            },
                                            [](const std::string&) {}};
        TCellFlowScan whole;
        const std::string wholePath = ArrayFileWriter(w).Save(f.name);
        ScanCellFlows(wholePath, TCellBudgetFormat::New, answer, {}, whole);
        ASSERT_EQ(whole.DataSets.size(), 2u);
        Sweep(f, [&](const std::string& name, const std::string& bytes) {
            ArrayFileWriter cut(width);
            cut.bytes = bytes;
            const std::string path = cut.Save(name);
            TCellFlowRead read;
            int n = 0;
            auto count = [&] {
                for (const auto& set : read.Points)
                    for (const auto& cell : set) n += int(cell.X.size());
            };
            try {
                ReadCellFlows(path, TCellBudgetFormat::New, whole.DataSets, {{2, 1, 1}}, 2, 1, 1, answer, {}, read);
            } catch (const std::runtime_error&) {
                count();
                EXPECT_EQ(n, int(std::count_if(f.ends.begin(), f.ends.end(),
                                               [&](size_t e) { return e <= bytes.size(); })));
                throw;
            }
            count();
            for (size_t set = 0; set < read.Points.size(); ++set)
                for (size_t k = 0; k < read.Points[set][0].Y.size(); ++k)
                    EXPECT_EQ(read.Points[set][0].Y[k], (set == 0 ? -11.0 : -21.0) * double(k + 1));
            return n;
        });
    }
}

// The hydrograph package's output keeps the whole records and ignores a
// partial last one; a header cut short is an error naming the file.
TEST(TruncationSweep, HydrographOutputKeepsWholeRecords)
{
    for (int width : {4, 8}) {
        SCOPED_TRACE(width);
        ArrayFileWriter w(width);
        w.Int(width == 8 ? -2 : 2).Int(4).Int(0);
        w.bytes += "WELL A              WELL B              ";
        const size_t header = w.bytes.size();
        std::vector<size_t> ends;
        for (int i = 1; i <= 4; ++i) {
            w.Real(i).Real(i * 10.0).Real(i * 100.0);
            ends.push_back(w.bytes.size());
        }
        for (size_t cut = 0; cut <= w.bytes.size(); ++cut) {
            const std::string path = ArrayFileWriter(w).CutLast(w.bytes.size() - cut).Save("sweep.hyd");
            TKelvoData kelvo;
            if (cut < header) {
                // A count cut short, or labels the rest cannot hold.
                try {
                    kelvo.ReadKelvoFile(path);
                    ADD_FAILURE() << "no error for a header cut at " << cut;
                } catch (const EInOutError& e) {
                    EXPECT_NE(std::string(e.what()).find("sweep.hyd"), std::string::npos) << e.what();
                } catch (const ERangeError& e) {
                    EXPECT_NE(std::string(e.what()).find("sweep.hyd"), std::string::npos) << e.what();
                }
                continue;
            }
            ASSERT_NO_THROW(kelvo.ReadKelvoFile(path)) << cut;
            int whole = 0;
            while (whole < 4 && ends[size_t(whole)] <= cut) ++whole;
            ASSERT_EQ(kelvo.TimeCount(), whole) << cut;
            for (int k = 0; k < whole; ++k) EXPECT_EQ(kelvo.Times(k), k + 1.0);
        }
    }
}

TEST(TruncationSweep, ObservationUtilityBinaryOutput)
{
    ArrayFileWriter w(8);
    std::string header = "cont double  40";
    header.resize(100, ' ');
    w.bytes += header;
    w.Int(2);
    w.bytes += std::string("OBS1") + std::string(36, ' ') + "OBS2" + std::string(36, ' ');
    TSweepFile f{"sweep.bin"};
    f.headerEnd = w.bytes.size();
    for (int i = 1; i <= 4; ++i) {
        w.Real(i).Real(i * 2.0).Real(i * 3.0);
        f.ends.push_back(w.bytes.size());
    }
    f.bytes = w.bytes;
    Sweep(f, [](const std::string& name, const std::string& bytes) {
        ArrayFileWriter out(8);
        out.bytes = bytes;
        const std::string path = out.Save(name);
        TQx6ObsOutputFile file(path, true);
        double time = 0;
        TDoubleArray values;
        int n = 0;
        while (file.ReadNextTimeStep(time, values)) {
            ++n;
            EXPECT_EQ(time, double(n));
            EXPECT_EQ(values.size(), 2u);
        }
        return n;
    });
}

}  // namespace
