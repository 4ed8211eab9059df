/*
 * Follows a hydrograph file while it grows. Each reader keeps m_offset, the byte just past the
 * last whole record it has taken. The binary and formatted readers open the file again on every
 * ReadAppended call and resume from that offset. The binary reader detects the file layout on the
 * first call that finds a whole record, then picks cell values with the same PickRecordPoints the
 * whole-file read uses. The formatted reader parses the text from the offset, and the Qx6 reader
 * hands the work to TQx6ObsFollower and copies its offset. FollowPointTable then rewrites the
 * table rows that a step changed.
 */
#include "hydrographs/reading/HydrographAppend.h"

#include <algorithm>
#include <optional>

#include "arrays/ArrayStream.h"
#include "arrays/FormattedArrays.h"
#include "arrays/HeadArrays.h"
#include "arrays/Qx6ObsFollow.h"
#include "common/Errors.h"
#include "hydrographs/reading/HydrographExtract.h"

namespace quillon {

namespace {

class TBinaryArrayAppend final : public THydroAppendReader {
public:
    TBinaryArrayAppend(std::string path, std::vector<THydroCell> cells, bool concentration)
        : m_path(std::move(path)), m_cells(std::move(cells)), m_concentration(concentration)
    {
    }

    std::size_t ReadAppended(THydroData& data) override
    {
        TArrayStream stream(m_path);
        // Layout detection waits for data. An empty file, or a first record not yet whole, returns
        // 0 and leaves m_layout empty, so the next call tries again.
        if (!m_layout) {
            if (stream.Size() == 0) return 0;
            if (LooksLikeText(stream))
                throw EInOutError(
                    "\"" + m_path + "\" is not a binary head, drawdown or concentration file: it holds text.", 100);
            try {
                m_layout = DetectArrayFileLayout(stream, m_concentration);
            } catch (const std::runtime_error&) {
                // Not one whole record yet to tell the layout by.
                return 0;
            }
            data.RealSize = m_layout->RealSize;
            // Times of concentration files are read as 4-byte reals whatever the value size,
            // matching ExtractConcentrations.
            data.TimeRealSize = m_concentration ? 4 : m_layout->RealSize;
        }
        // Resumes at the end of the last whole record (0 on the first call), whatever position
        // layout detection left the stream at.
        stream.Seek(m_offset);
        std::size_t records = 0;
        TArrayRecordHeader h;
        // A break leaves m_offset where it was, so a partly written record is read again from its
        // header on the next call.
        while (!stream.AtEnd()) {
            try {
                // Also checks that the record's values are all there.
                ReadArrayHeader(stream, *m_layout, h);
            } catch (const EInOutError&) {
                break;  // cut short: the rest is still being written
            } catch (const ERangeError&) {
                break;  // declares more values than the file holds yet
            }
            // Passes true for heads, so cells outside the grid go on to PickArrayValues as in
            // ExtractBinaryHeads. Passes false for concentrations, which drops those cells.
            PickRecordPoints(stream, h, m_cells, data, !m_concentration);
            // The offset advances only after a whole record's points have been added.
            m_offset = stream.Position();
            ++records;
        }
        return records;
    }

private:
    std::string m_path;
    std::vector<THydroCell> m_cells;
    bool m_concentration;
    std::optional<TArrayFileLayout> m_layout;
};

class TFormattedHeadsAppend final : public THydroAppendReader {
public:
    TFormattedHeadsAppend(std::string path, std::vector<THydroCell> cells)
        : m_path(std::move(path)), m_cells(std::move(cells))
    {
    }

    std::size_t ReadAppended(THydroData& data) override
    {
        // Once the end of the arrays has been seen, this reader never reads the file again.
        if (m_ended) return 0;
        std::string text = WholeLinesFrom(m_path, m_offset);
        if (text.empty()) return 0;
        // Reader positions count from the start of this text, so base turns them back into file
        // offsets.
        const std::int64_t base = m_offset;
        TFormattedArrayReader reader(m_path, std::move(text));
        TFormattedArrayHeader h;
        TAquilexDoubleArray values;
        std::size_t records = 0;
        for (;;) {
            // The position before the record, used to tell whether a non-Read result consumed any
            // text.
            const std::int64_t at = reader.Position();
            TFormattedRecord result;
            try {
                result = reader.ReadRecord(h, values);
            } catch (const EInOutError&) {
                // m_offset stays at the last whole record, so this record is parsed again from its
                // header on the next step.
                break;  // the record's values are still being written
            }
            if (result == TFormattedRecord::Read) {
                AddFormattedRecordPoints(h, values, m_cells, data);
                m_offset = base + reader.Position();
                ++records;
                continue;
            }
            // An empty line or a header of another array ends the read of
            // the whole file too; running out of whole lines only waits.
            if (reader.Position() > at) m_ended = true;
            break;
        }
        return records;
    }

private:
    std::string m_path;
    std::vector<THydroCell> m_cells;
    bool m_ended = false;
};

class TQx6Append final : public THydroAppendReader {
public:
    TQx6Append(std::string path, std::function<void(const std::vector<std::string>&)> names)
        : m_follower(std::move(path)), m_names(std::move(names))
    {
    }

    std::size_t ReadAppended(THydroData& data) override
    {
        // The first callback creates the series and their title line, then passes the names to the
        // caller's callback if one is set. Each time step then adds one point per series and one
        // table line.
        const std::size_t steps = m_follower.ReadAppended(
            [&](const std::vector<std::string>& names) {
                StartQx6Series(data, names);
                if (m_names) m_names(names);
            },
            [&](double time, const TDoubleArray& values) { AddQx6TimeStep(data, time, values); });
        // Mirrors the follower's offset so that Offset() reports its progress.
        m_offset = m_follower.Offset();
        return steps;
    }

private:
    TQx6ObsFollower m_follower;
    std::function<void(const std::vector<std::string>&)> m_names;
};

}  // namespace

std::unique_ptr<THydroAppendReader> BinaryArrayAppendReader(const std::string& path, std::vector<THydroCell> cells,
                                                            bool concentration)
{
    // Each reader keeps its own copy of the cells for all its steps.
    return std::make_unique<TBinaryArrayAppend>(path, std::move(cells), concentration);
}

std::unique_ptr<THydroAppendReader> FormattedHeadsAppendReader(const std::string& path, std::vector<THydroCell> cells)
{
    return std::make_unique<TFormattedHeadsAppend>(path, std::move(cells));
}

std::unique_ptr<THydroAppendReader> Qx6AppendReader(const std::string& path,
                                                    std::function<void(const std::vector<std::string>&)> names)
{
    return std::make_unique<TQx6Append>(path, std::move(names));
}

std::size_t FollowPointTable(THydroData& data, const std::vector<std::size_t>& rowsBefore, std::size_t titleLines)
{
    // Starting from the lead series' size means a step that added no points rewrites nothing.
    std::size_t from = data.Series.empty() ? 0 : data.Series.front().X.size();
    for (std::size_t i = 0; i < data.Series.size(); ++i) {
        // A series with no entry in rowsBefore counts as having had 0 points. For example, A went
        // from 10 to 12 points and B from 8 to 10: from becomes 10, then 8, so rows 8 to 11 are
        // rewritten, with " " for B in rows 10 and 11.
        const std::size_t before = i < rowsBefore.size() ? rowsBefore[i] : 0;
        if (data.Series[i].X.size() > before) from = std::min(from, before);
    }
    // Bounded by the table's size in case it is shorter than its title lines plus `from`.
    const std::size_t first = std::min(data.Table.size(), titleLines + from);
    // Drops the rows that will be rewritten; `first` tells the caller where the new lines begin.
    data.Table.resize(first);
    if (data.Series.empty()) return first;
    const THydroSeries& lead = data.Series.front();
    // Rows follow the lead series' times by index; a series with no value at that index gets " ",
    // as FinishPointTable writes it.
    for (std::size_t r = from; r < lead.X.size(); ++r) {
        std::string line = TableNumber(lead.X[r], data.TimeRealSize);
        for (const THydroSeries& s : data.Series)
            line += "\t" + (r < s.Y.size() ? TableNumber(s.Y[r], data.RealSize) : " ");
        data.Table.push_back(std::move(line));
    }
    return first;
}

}  // namespace quillon
