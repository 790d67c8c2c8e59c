// Stand-ins for the printer, for the tests of the windows that print.
#pragma once

#include "core/app/ZEVAMain.h"
#include "gui/printing/PrintTarget.h"

#include <QDir>
#include <QFile>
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

// The open championship moved into `folder`, which is then taken away (a memory stick pulled out): the
// connection still reads the file, but nothing can be written beside it.
inline void openInVanishedFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) qFatal("the folder could not be made");
    const QString moved = folder + QStringLiteral("/ZEVA2025.mdb");
    if (!QFile::copy(Ctx().dbConn.path(), moved)) qFatal("the database could not be copied");
    Ctx().dbConn.close();
    Ctx().dbConn.open(moved);
    if (!QDir(folder).removeRecursively()) qFatal("the folder could not be removed");
}

} // namespace testing_support
