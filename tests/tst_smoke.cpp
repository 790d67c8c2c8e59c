/*
 * Creates a championship database in a temporary folder, opens it and checks the round limit and
 * year the context then holds.
 */
#include "TestSupport.h"
#include "app/ZEVAMain.h"

#include <QTest>

class tst_smoke : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void createsAndOpens() {
        auto dir = testing_support::makeTempDir();
        testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
        QCOMPARE(Ctx().MaxRound, 6);
        QCOMPARE(Ctx().ChampionshipYear, QString("2025"));
    }
};

// Starts only a QCoreApplication, so code run here must not create widgets.
QTEST_GUILESS_MAIN(tst_smoke)
#include "tst_smoke.moc"
