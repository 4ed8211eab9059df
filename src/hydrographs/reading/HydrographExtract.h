#pragma once
// The reads of the hydrograph window, kind by kind: file in, series and
// table lines out (THydroData), with the places a file names handed to the
// caller as soon as they are known. Standard C++ only; the window supplies
// a Feedback (progress, cancel) and puts the places into its grids.
//
// Every read adds to `data` as it goes, so after an error, or a cancel
// (ECancelled), `data` holds what was read before it.

#include <functional>
#include <string>
#include <vector>

#include "arrays/ArrayTypes.h"
#include "arrays/CellObservations.h"
#include "arrays/FormattedArrays.h"
#include "arrays/HeadArrays.h"
#include "arrays/VeldaObservations.h"
#include "common/Feedback.h"
#include "hydrographs/reading/HydrographData.h"

namespace quillon {

// "(" + column + "," + row + "," + layer + ")"
std::string CellTitle(const std::string& column, const std::string& row, const std::string& layer);

// Kinds 0, 1, 2: one series per cell, titled as given, coloured in order;
// the table's two title lines.
void StartCellSeries(THydroData& data, const std::vector<std::string>& titles);
// Kinds 0 and 2 after the file: one line per point index of the first
// series, a blank where a series has fewer points.
void FinishPointTable(THydroData& data);

// Kind 0, binary: the file's layout is detected (precision, unknown labels,
// record markers); each record gives a point to the cells of its layer (to
// every cell when its Layer < 0, the row standing for the layer; to the
// cells whose column, a node number, lies in the range of an unstructured
// record). Only the record headers and the wanted values are read. A cell
// outside a record's array is a range error.
void ExtractBinaryHeads(const std::string& path, const std::vector<THydroCell>& cells, THydroData& data,
                        const Feedback* feedback);
// After ReadArrayHeader: the record's values at the cells of its layer (as
// ExtractBinaryHeads) become points of their series; the stream is left at
// the next record. `outsideIsError`: a cell outside the record's array is a
// range error (else it gets no point).
void PickRecordPoints(TArrayStream& stream, const TArrayRecordHeader& header, const std::vector<THydroCell>& cells,
                      THydroData& data, bool outsideIsError);
// Kind 0, formatted: false when a header holds neither "HEAD" nor
// "DRAWDOWN" (the points read before stay).
bool ExtractFormattedHeads(const std::string& path, const std::vector<THydroCell>& cells, THydroData& data,
                           const Feedback* feedback);
// Kind 2: concentration files (the transport model's 4-byte layout, or the
// 8-byte head layout of newer models); a cell outside a record gets no point.
void ExtractConcentrations(const std::string& path, const std::vector<THydroCell>& cells, THydroData& data,
                           const Feedback* feedback);

// Kind 1: `cells` receives the file's cells before the first record; false
// when the file is empty after its title (kFileIsEmpty).
bool ExtractMt3dObservations(const std::string& path, THydroData& data, const Feedback* feedback,
                             const std::function<void(const std::vector<TObservationCell>&)>& cells);
// The points a formatted record gives the cells (as ExtractFormattedHeads).
void AddFormattedRecordPoints(const TFormattedArrayHeader& header, const TAquilexDoubleArray& values,
                              const std::vector<THydroCell>& cells, THydroData& data);

// Kind 3: two series per cell (head, concentration) sharing its colour.
void ExtractTransixObservations(const std::string& path, THydroData& data, const Feedback* feedback,
                                const std::function<void(const std::vector<TObservationCell>&)>& cells);

// Kinds 4, 5, 6. `header` receives the nodes and variables and returns the
// elevation of each node (for the equivalent head). False when the file
// holds no observation data.
struct TVeldaReadOptions {
    std::string unit = "sec";
    double secondsPerUnit = 1;
    double density = 999.73;
    double gravity = 9.80665;
};
bool ExtractVelda(int kind, const std::string& path, const TVeldaReadOptions& options, THydroData& data,
                  const Feedback* feedback,
                  const std::function<std::vector<double>(const TVeldaObservations&)>& header);

// Kind 7: the hydrograph labels, one series each.
void ExtractKelvo(const std::string& path, THydroData& data, std::vector<std::string>& labels);

// Kind 8: text or binary by the file's first bytes; `names` receives the
// observation names before the first time step.
void ExtractQx6(const std::string& path, THydroData& data, const Feedback* feedback,
                const std::function<void(const std::vector<std::string>&)>& names);

// Kind 8 piece by piece: one series per name and the table's title line;
// then per time step its points and table line.
void StartQx6Series(THydroData& data, const std::vector<std::string>& names);
void AddQx6TimeStep(THydroData& data, double time, const TDoubleArray& values);

// The general time table: one series per quantity (per place id and
// quantity when a column holds place ids); `names` receives the titles once:
// with the header, or with a place column when the read ends (by an error or
// a cancel too).
void ExtractTimeTable(const std::string& path, THydroData& data, const Feedback* feedback,
                      const std::function<void(const std::vector<std::string>&)>& names);

// Seconds per entry of the time units: sec, min, hour, day, week, month, year.
double SecondsPerUnit(int unitIndex);

}  // namespace quillon
