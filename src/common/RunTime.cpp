/*
 * Finds a model run's time unit and start date by scanning up to the first 256 KiB of text in
 * files. The given file is read first; if anything asked for is still missing, files beside it
 * whose name before the first dot matches the run's base name or "mfsim" and whose extension is a
 * listing, name or time-discretisation kind are read, the run's own files first. The unit comes
 * only from listing files, the start date from any of them. StressPeriodStarts separately turns
 * period and time records into one start time per stress period.
 */
#include "common/RunTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "common/Errors.h"
#include "common/FileAccess.h"
#include "common/TextUtil.h"

namespace quillon {

namespace {

// The start is printed with the set-up, near the top of every file that has it.
constexpr std::size_t kHeadBytes = 256 << 10;

// Longest marker first, so that "START_DATE_TIME" is not taken for "START_DATE".
constexpr std::string_view kMarkers[] = {"START_DATE_TIME", "START_DATETIME", "START_DATE"};

bool IsDateChar(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '/' || c == '-' || c == ':' || c == 'T' || c == '.' ||
           c == 'Z';
}

// The date (and a time of day after a blank) at the start of `rest`.
std::string DateAt(std::string_view rest)
{
    // Separators and the words "IS " and "SET TO" are skipped repeatedly, so "= IS SET TO
    // 2001-01-01" reaches the date. "IS" needs a following blank, so a word such as "ISO" is not
    // skipped.
    std::size_t i = 0;
    // Separators and the words models put between the name and the value.
    for (;;) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '=' || rest[i] == ':')) ++i;
        const std::string_view word = rest.substr(i, 6);
        if (EqualsNoCase(word.substr(0, 3), "IS ")) {
            i += 3;
            continue;
        }
        if (EqualsNoCase(word, "SET TO")) {
            i += 6;
            continue;
        }
        break;
    }
    std::size_t end = i;
    while (end < rest.size() && IsDateChar(rest[end])) ++end;
    std::string date(rest.substr(i, end - i));
    // A run of date characters that does not start with a digit, such as "T" or "-", is not a
    // date.
    if (date.empty() || !std::isdigit(static_cast<unsigned char>(date.front()))) return {};
    // A time of day printed after the date.
    if (date.find(':') == std::string::npos && end < rest.size() && rest[end] == ' ') {
        std::size_t t = end + 1;
        std::size_t tEnd = t;
        while (tEnd < rest.size() && IsDateChar(rest[tEnd])) ++tEnd;
        const std::string_view time = rest.substr(t, tEnd - t);
        if (time.size() >= 4 && time.find(':') != std::string_view::npos &&
            std::isdigit(static_cast<unsigned char>(time.front())))
            date += ' ' + std::string(time);
    }
    return date;
}

std::string ReadHead(const std::string& fileName)
{
    try {
        TInputFile file(fileName);
        // Files shorter than the limit are read whole; the string is then cut to the bytes
        // actually read.
        std::string head(std::min<std::int64_t>(file.Size(), kHeadBytes), '\0');
        head.resize(file.ReadAt(0, head.data(), head.size()));
        return head;
    } catch (const EInOutError&) {
        return {};
    }
}

std::string UpToFirstDot(std::string_view name)
{
    return std::string(name.substr(0, name.find('.')));
}

}  // namespace

std::string StartDateInText(std::string_view text)
{
    const std::string upper = UpperCase(text);
    // The first marker in the text that a date follows; at one place the
    // longer marker (tried first) is kept.
    std::size_t best = std::string::npos;
    std::string date;
    for (std::string_view marker : kMarkers) {
        // Only occurrences before the best place found so far are tried. A shorter marker at the
        // same place as a longer one already taken fails the strict test and is skipped, but one
        // earlier in the text still wins.
        for (std::size_t at = upper.find(marker); at != std::string::npos && at < best;
             at = upper.find(marker, at + marker.size())) {
            const std::string_view rest = text.substr(at + marker.size());
            // The date is looked for only up to the end of the line or a ';'.
            std::string found = DateAt(rest.substr(0, rest.find_first_of("\r\n;")));
            // A marker with no date after it is passed over for its next occurrence.
            if (found.empty()) continue;
            best = at;
            date = std::move(found);
            break;
        }
    }
    return date;
}

std::string TimeUnitInText(std::string_view text)
{
    constexpr std::string_view kMarker = "MODEL TIME UNIT IS";
    // The marker is matched case-sensitively, and only its first occurrence is used; the unit is
    // the rest of that line, trimmed, and may be empty.
    const std::size_t at = text.find(kMarker);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = text.substr(at + kMarker.size());
    return std::string(Trim(rest.substr(0, rest.find_first_of("\r\n"))));
}

namespace {

bool HasExtension(std::string_view name, std::initializer_list<std::string_view> kinds)
{
    // Names without a dot have no extension; the comparison is over the whole text from the last
    // dot and ignores case.
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && std::any_of(kinds.begin(), kinds.end(), [&](std::string_view kind) {
               return EqualsNoCase(name.substr(dot), kind);
           });
}

}  // namespace

std::vector<TPeriodStart> StressPeriodStarts(const std::vector<TPeriodTime>& times)
{
    std::vector<TPeriodStart> starts;
    // NaN until a record of a period is seen, so the previous-period rule cannot fire before then.
    double lastBefore = std::numeric_limits<double>::quiet_NaN();  // the last time of the period before
    int current = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const TPeriodTime& t = times[i];
        // Records with no positive period are skipped; further records of the current period only
        // move the period's last time forward.
        if (t.period <= 0 || t.period == current) {
            if (t.period == current) lastBefore = t.time;
            continue;
        }
        // A period seen before (the file starts over, or several budgets per
        // step) gets no second line.
        if (std::any_of(starts.begin(), starts.end(), [&](const TPeriodStart& s) { return s.period == t.period; })) {
            current = t.period;
            continue;
        }
        // Start choice: at step 1 with a usable step length, time minus that length; else, for the
        // next consecutive period, the previous period's last time; else 0 for a first period 1;
        // else the record's own time. Example: period 1 ends at time 20, period 2 step 1 at 25
        // with a NaN step length starts at 20.
        double start = t.time;
        if (t.step == 1 && std::isfinite(t.stepLength) && t.stepLength >= 0)
            start = t.time - t.stepLength;
        else if (current > 0 && t.period == current + 1 && std::isfinite(lastBefore))
            start = lastBefore;
        else if (starts.empty() && t.period == 1)
            start = 0;
        starts.push_back({start, t.period});
        current = t.period;
        lastBefore = t.time;
    }
    return starts;
}

TRunTime RunTimeOf(const std::string& fileName, bool wantUnit, bool wantStart)
{
    TRunTime found;
    // Work is finished once every part asked for has been found; parts not asked for do not hold
    // it up.
    auto done = [&] { return (!wantUnit || !found.Unit.empty()) && (!wantStart || !found.StartDate.empty()); };
    // Each head is read once for both.
    auto look = [&](const std::string& path, bool listing) {
        const std::string head = ReadHead(path);
        if (wantUnit && listing && found.Unit.empty()) found.Unit = TimeUnitInText(head);
        if (wantStart && found.StartDate.empty()) found.StartDate = StartDateInText(head);
    };
    // The given file counts as a listing, so it may supply the unit whatever its extension.
    look(fileName, true);
    if (done()) return found;
    // The base name is the file name up to its first dot, so "run.v2.lst" gives "run".
    const std::string base = UpToFirstDot(Utf8FromPath(PathFromUtf8(fileName).filename()));
    std::vector<TFolderEntry> candidates;
    for (TFolderEntry& entry : RegularFilesBeside(fileName)) {
        const std::string stem = UpToFirstDot(entry.name);
        if (!EqualsNoCase(stem, base) && !EqualsNoCase(stem, "mfsim")) continue;
        if (!HasExtension(entry.name, {".lst", ".list", ".out", ".nam", ".tdis"})) continue;
        // The given file is not read a second time.
        if (SameFileNamed(entry.path, fileName)) continue;
        candidates.push_back(std::move(entry));
    }
    // The run's own files before the simulation's, each set by name.
    std::sort(candidates.begin(), candidates.end(), [&](const TFolderEntry& a, const TFolderEntry& b) {
        const bool aOwn = EqualsNoCase(UpToFirstDot(a.name), base);
        const bool bOwn = EqualsNoCase(UpToFirstDot(b.name), base);
        return aOwn != bOwn ? aOwn : a.name < b.name;
    });
    for (const TFolderEntry& entry : candidates) {
        if (done()) break;
        const bool listing = HasExtension(entry.name, {".lst", ".list", ".out"});
        // Name and time-discretisation files can supply only a start date, so they are skipped
        // when only the unit is wanted.
        if (!wantStart && !listing) continue;
        look(entry.path, listing);
    }
    return found;
}

std::string TimeUnitOfRun(const std::string& fileName)
{
    return RunTimeOf(fileName, true, false).Unit;
}

std::string StartDateOfRun(const std::string& fileName)
{
    return RunTimeOf(fileName, false, true).StartDate;
}

}  // namespace quillon
