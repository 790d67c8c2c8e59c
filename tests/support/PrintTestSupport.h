// Stand-ins for the printer, for the tests of the windows that print.
#pragma once

#include "gui/printing/PrintTargetGui.h"

#include <limits>
#include <vector>

namespace testing_support {

// Keeps what it is asked to print; refuses every job after the first `acceptedJobs`.
class RecordingTarget : public print::PrintTarget {
public:
    explicit RecordingTarget(std::vector<print::Document>* jobs,
                             int acceptedJobs = std::numeric_limits<int>::max())
        : m_jobs(jobs), m_acceptedJobs(acceptedJobs) {}
    bool monochrome() const override { return false; }
    bool print(const print::Document& doc) override {
        m_jobs->push_back(doc);
        return int(m_jobs->size()) <= m_acceptedJobs;
    }

private:
    std::vector<print::Document>* m_jobs;
    int m_acceptedJobs;
};

} // namespace testing_support
