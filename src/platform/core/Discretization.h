#pragma once
// Reads the stress periods (length, number of time steps, time-step
// multiplier) from the flow model's discretization file. Stands in for the
// maker's Tabulon library with the same three calls, holding its state in
// the object instead of the library.
//
// Layout read: "#" comment lines; NLAY NROW NCOL NPER ITMUNI LENUNI (free, or
// six fields of 10 characters); NLAY confining-bed flags (free, or 40 fields
// of 2 characters a line); the arrays DELR, DELC, TOP and BOTM (one per layer
// plus one per confining bed), each with a free or fixed control line; then
// NPER lines "PERLEN NSTP TSMULT SS|TR".

#include <string>
#include <vector>

namespace quillon {

struct TStressPeriod {
    float Length = 0;
    int StepCount = 0;
    float Multiplier = 1;
};

class TStressPeriodReader {
public:
    // True when fileName was read as a discretization file; periodCount then
    // holds the number of stress periods. On false, ErrorText says why.
    bool ReadStressPeriods(const std::string& fileName, int& periodCount);
    // Period is 1-based; only after a successful ReadStressPeriods.
    void GetStressPeriod(int period, float& length, int& stepCount, float& multiplier) const;
    void DeAllocateStressPeriods();

    const std::string& ErrorText() const { return m_error; }
    const std::vector<TStressPeriod>& Periods() const { return m_periods; }

private:
    std::vector<TStressPeriod> m_periods;
    std::string m_error;
};

}  // namespace quillon
